"""The stand-in game (vocarix-game-sim) for end-to-end tests: started with its options, commanded
through stdin, and observed through the JSON events it prints on stdout, one per line."""

import json
import os
import socket
import subprocess
import threading
import time

BIN_DIR = os.environ.get("VOCARIX_BIN_DIR", os.path.join(os.path.dirname(__file__), "..", "..", "..", "build", "bin"))
GAME_SIM = os.path.join(BIN_DIR, "vocarix-game-sim")


def free_udp_port():
    """A UDP port that was free a moment ago."""
    with socket.socket(socket.AF_INET, socket.SOCK_DGRAM) as probe:
        probe.bind(("0.0.0.0", 0))
        return probe.getsockname()[1]


# The app's and the game's default ports, used by tests that start the app with its defaults.
DEFAULT_PORTS = (34567, 34568)


def free_udp_ports(count):
    ports = set()
    while len(ports) < count:
        port = free_udp_port()
        if port not in DEFAULT_PORTS:
            ports.add(port)
    return sorted(ports)


class EventProcess:
    """A program that takes commands on stdin and prints one JSON event per line on stdout, the
    first of them "ready"; stop() ends it. command_prefix runs it through another program (for
    example into a network namespace of the test's own)."""

    def __init__(self, command, command_prefix=()):
        self.process = subprocess.Popen([*command_prefix, *command], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE)
        self._events = []
        self._condition = threading.Condition()
        self._reader = threading.Thread(target=self._read_events, daemon=True)
        self._reader.start()
        self.ready = self.wait_for("ready", timeout=10.0)
        if self.ready is None:
            raise RuntimeError(os.path.basename(command[0]) + " did not start: " + repr(self._events) +
                               self.process.stderr.read().decode("utf-8", "replace"))

    def _read_events(self):
        for raw in self.process.stdout:
            text = raw.decode("utf-8", "replace").strip()
            if not text:
                continue
            try:
                event = json.loads(text)
            except json.JSONDecodeError:
                event = {"event": "unparsable", "text": text}
            event["time"] = time.monotonic()
            with self._condition:
                self._events.append(event)
                self._condition.notify_all()

    def command(self, line):
        self.process.stdin.write((line + "\n").encode("utf-8"))
        self.process.stdin.flush()

    def events(self, name=None, since=0):
        """The events so far (of that name), from position `since` of the whole list on."""
        with self._condition:
            chosen = self._events[since:]
        return [event for event in chosen if name is None or event["event"] == name]

    def mark(self):
        """A position in the event list, for events(since=...) and wait_for(since=...)."""
        with self._condition:
            return len(self._events)

    def wait_for(self, name, predicate=lambda event: True, timeout=10.0, since=0):
        """The first event of that name (from `since` on) that fulfils the predicate; None if none came."""
        deadline = time.monotonic() + timeout
        with self._condition:
            while True:
                for event in self._events[since:]:
                    if event["event"] == name and predicate(event):
                        return event
                left = deadline - time.monotonic()
                if left <= 0 or self.process.poll() is not None:
                    return None
                self._condition.wait(left)

    def wait_for_count(self, name, count, predicate=lambda event: True, timeout=10.0, since=0):
        """The first `count` matching events, once there are that many; None if they did not come."""
        deadline = time.monotonic() + timeout
        with self._condition:
            while True:
                found = [event for event in self._events[since:] if event["event"] == name and predicate(event)]
                if len(found) >= count:
                    return found[:count]
                left = deadline - time.monotonic()
                if left <= 0 or self.process.poll() is not None:
                    return None
                self._condition.wait(left)

    def stop(self, timeout=10.0):
        if self.process.poll() is None:
            try:
                self.command("quit")
                self.process.wait(timeout=timeout)
            except (BrokenPipeError, subprocess.TimeoutExpired):
                self.process.kill()
                self.process.wait()
        self._reader.join(timeout=timeout)
        for stream in (self.process.stdin, self.process.stdout, self.process.stderr):
            try:
                stream.close()
            except OSError:
                pass
        return self.process.returncode


class GameSim(EventProcess):
    """vocarix-game-sim running with the given options; stop() ends it."""

    def __init__(self, args=(), command_prefix=()):
        super().__init__([GAME_SIM, *args], command_prefix)

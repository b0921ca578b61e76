"""The companion app as the game's microphone, shown on one machine.

A private PulseAudio server offers a virtual microphone, the stand-in game (vocarix-game-sim) plays
a song, the app records the virtual microphone while a sung version of the song is fed into it, and
the game prints what it hears, note by note, with the running score.

Run it through tools/demo.sh, which puts everything into an isolated network namespace (the app
broadcasts to find the game).
"""

import argparse
import json
import math
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

import vocarix_melody

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
DEVICE = "VirtualMic"
NOTE_NAMES = ("C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B")


def note_name(midi_note):
    if midi_note is None or midi_note < 0:
        return "-"
    return NOTE_NAMES[midi_note % 12] + str(midi_note // 12 - 1)


class Process:
    """A child process whose stdout lines (JSON events for the game) are collected by a thread."""

    def __init__(self, command, env=None, log_path=None, events=False):
        self.events = []
        self.condition = threading.Condition()
        stdout = subprocess.PIPE if events else subprocess.DEVNULL
        self.log = open(log_path, "wb") if log_path else subprocess.DEVNULL
        self.process = subprocess.Popen(command, env=env, stdin=subprocess.PIPE, stdout=stdout, stderr=self.log)
        if events:
            threading.Thread(target=self._read, daemon=True).start()

    def _read(self):
        for raw in self.process.stdout:
            try:
                event = json.loads(raw.decode("utf-8", "replace"))
            except json.JSONDecodeError:
                continue
            event["time"] = time.monotonic()
            with self.condition:
                self.events.append(event)
                self.condition.notify_all()

    def command(self, line):
        self.process.stdin.write((line + "\n").encode("utf-8"))
        self.process.stdin.flush()

    def mark(self):
        with self.condition:
            return len(self.events)

    def wait_for(self, name, predicate=lambda event: True, since=0, timeout=10.0):
        deadline = time.monotonic() + timeout
        with self.condition:
            while True:
                for event in self.events[since:]:
                    if event.get("event") == name and predicate(event):
                        return event
                left = deadline - time.monotonic()
                if left <= 0 or self.process.poll() is not None:
                    return None
                self.condition.wait(left)

    def stop(self, quit_command=None):
        if self.process.poll() is None:
            try:
                if quit_command:
                    self.command(quit_command)
                else:
                    self.process.terminate()
                self.process.wait(timeout=10)
            except (BrokenPipeError, subprocess.TimeoutExpired):
                self.process.kill()
                self.process.wait()
        if self.log is not subprocess.DEVNULL:
            self.log.close()


def measure_capture_delay(pulse, game, rounds=5):
    """Seconds from the onset of a tone in the microphone to the first pitch message with its note."""
    delays = []
    for _ in range(rounds):
        pulse.silence()
        time.sleep(0.4)
        onset = time.monotonic() + 0.1

        def tone(first_time, count, onset=onset):
            rate = pulse.sample_rate
            return [0.3 * math.sin(2 * math.pi * 440.0 * (t - onset)) if t >= onset else 0.0
                    for t in (first_time + i / rate for i in range(count))]

        mark = game.mark()
        pulse.sing(tone)
        heard = game.wait_for("received", lambda event: event.get("messageType") == "BeatPitchEvents"
                              and [69] == [pitch[1] for pitch in event.get("beatPitchEvents", [])], since=mark,
                              timeout=5.0)
        if heard is not None:
            delays.append(heard["time"] - onset)
    pulse.silence()
    return statistics.median(delays) if delays else None


def print_note(event, index, note_count, previous_midi_note, beats):
    midi_note = event["midiNote"]
    leap = "" if previous_midi_note is None else f"{midi_note - previous_midi_note:+d}"
    heard = " ".join(note_name(beats.get(beat)) + ("*" if beats.get(beat) == midi_note else " ")
                     for beat in range(event["startBeat"], event["startBeat"] + event["lengthInBeats"]))
    running = event["runningHitBeats"], event["runningReceivedNoteBeats"]
    percent = 100.0 * running[0] / running[1] if running[1] else 0.0
    print(f"note {index:2d}/{note_count}  {note_name(midi_note):>4} {leap:>4}   heard: {heard:<48}"
          f" {event['hitBeats']}/{event['lengthInBeats']} right   score {running[0]}/{running[1]} ({percent:.0f} %)",
          flush=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--melody", default=os.path.join(HERE, "leaps.txt"), help="melody file to play and sing")
    parser.add_argument("--bin-dir", default=os.environ.get("VOCARIX_BIN_DIR", os.path.join(ROOT, "build", "bin")),
                        help="folder of vocarix-companion and vocarix-game-sim")
    parser.add_argument("--offscreen", action="store_true", help="no window even where a display exists")
    parser.add_argument("--delay", type=int, help="microphone delay in ms for the game's mic profile "
                        "(default: measured from the app's own pitch messages)")
    args = parser.parse_args()

    if os.environ.get("VOCARIX_ISOLATED_NET") != "1":
        sys.exit("Run the demo through tools/demo.sh: the app broadcasts, it belongs in an isolated network.")
    app_binary = os.path.join(args.bin_dir, "vocarix-companion")
    game_binary = os.path.join(args.bin_dir, "vocarix-game-sim")
    for binary in (app_binary, game_binary):
        if not os.access(binary, os.X_OK):
            sys.exit(f"{binary} is missing: build first (tools/build.sh)")
    melody = vocarix_melody.Melody.load(args.melody)
    samples = vocarix_melody.sing(melody)

    folder = tempfile.mkdtemp(prefix="vocarix-demo-")
    settings_path = os.path.join(folder, "Settings.json")
    with open(settings_path, "w", encoding="utf-8") as stream:
        json.dump({"ClientName": "Demo Singer", "MicProfile": {"Name": DEVICE}}, stream)
    pulse = game = app = None
    succeeded = False
    try:
        print(f"Private PulseAudio with the microphone '{DEVICE}' ...", flush=True)
        pulse = vocarix_melody.PrivatePulseAudio(DEVICE)
        game = Process([game_binary], log_path=os.path.join(folder, "game-sim.stderr.txt"), events=True)
        if game.wait_for("ready") is None:
            sys.exit("vocarix-game-sim did not start")
        environment = dict(os.environ)
        environment.update(pulse.client_environment())
        environment["XDG_DATA_HOME"] = os.path.join(folder, "data")
        windowed = not args.offscreen and (os.environ.get("DISPLAY") or os.environ.get("WAYLAND_DISPLAY"))
        if not windowed:
            environment["QT_QPA_PLATFORM"] = "offscreen"
        app_log = os.path.join(folder, "app.stderr.txt")
        print(f"The app ({'in a window' if windowed else 'offscreen'}), its log in {app_log} ...", flush=True)
        app = Process([app_binary, "--settingsPath", settings_path], env=environment, log_path=app_log)
        if game.wait_for("clientConnected", timeout=20.0) is None:
            sys.exit("The app did not connect to the game; see " + app_log)
        print("The app is connected to the game.", flush=True)

        game.command("start")
        if args.delay is None:
            print("Measuring the delay of the microphone path ...", flush=True)
            measured = measure_capture_delay(pulse, game)
            delay = 300 if measured is None else int(round(measured * 1000))
        else:
            delay = args.delay
        print(f"The game sends its mic profile with a delay of {delay} ms.", flush=True)
        game.command(f"micprofile GameMic 1E90FF 0 5 {delay} 44100")
        game.command("stop")
        time.sleep(0.5)

        mark = game.mark()
        game.command(f"playmelody {args.melody} 1000")
        started = game.wait_for("scenarioStarted", since=mark)
        if started is None:
            sys.exit("The game did not play the melody")
        pulse.song(samples, started["time"])
        print(f"\nThe game plays '{melody.title}' ({len(melody.notes)} notes, {melody.bpm:g} BPM); "
              f"the singer sings into '{DEVICE}'.\n", flush=True)

        beats = {}
        previous = None
        index = 0
        position = mark
        deadline = time.monotonic() + melody.duration_in_millis / 1000 + 20
        score = None
        while score is None and time.monotonic() < deadline:
            with game.condition:
                fresh = game.events[position:]
                position = len(game.events)
                if not fresh:
                    game.condition.wait(0.2)
            for event in fresh:
                if event.get("event") == "beatScored" and not event.get("repeated"):
                    beats[event["beat"]] = event["midiNote"]
                elif event.get("event") == "noteScored":
                    index += 1
                    print_note(event, index, len(melody.notes), previous, beats)
                    previous = event["midiNote"]
                elif event.get("event") == "score":
                    score = event
        pulse.silence()
        if score is None:
            sys.exit("The game gave no score; see " + app_log)
        inner = score["innerHitBeats"], score["innerNoteBeats"]
        delays = score.get("millisAfterBeatEnd") or {}
        print(f"\nScore: {score['hitBeats']} of {score['receivedNoteBeats']} sung beats carried the right note "
              f"({100 * score['accuracy']:.0f} %); without the first and last beat of each note "
              f"{inner[0]} of {inner[1]} ({100 * score['innerAccuracy']:.0f} %).")
        print(f"{score['beatMessagesPerSecond']} pitch messages per second; a beat's message reached the game "
              f"{delays.get('median')} ms (median) after the end of the beat in the song.")
        succeeded = True
    finally:
        for process, quit_command in ((app, None), (game, "quit")):
            if process is not None:
                process.stop(quit_command)
        if pulse is not None:
            pulse.stop()
        if succeeded and os.environ.get("VOCARIX_DEMO_KEEP") != "1":
            shutil.rmtree(folder, ignore_errors=True)
        elif not succeeded:
            print("The logs stay in " + folder, file=sys.stderr)


if __name__ == "__main__":
    main()

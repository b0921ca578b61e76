"""Starting and stopping the real app for end-to-end tests."""

import os
import signal
import subprocess
import tempfile
import time

BIN_DIR = os.environ.get("VOCARIX_BIN_DIR", os.path.join(os.path.dirname(__file__), "..", "..", "..", "build", "bin"))
APP = os.path.join(BIN_DIR, "vocarix-companion")
DATA_SUBFOLDER = os.path.join("Vocarix", "VocarixCompanion")


def require_isolated_network():
    """The app broadcasts; refuse to run outside a private network namespace."""
    if os.environ.get("VOCARIX_ISOLATED_NET") != "1":
        raise RuntimeError("run inside tools/in-isolated-net.sh (the app broadcasts UDP)")


class RunningApp:
    """The app started offscreen with its own data folder; stop() ends it with SIGTERM. A value of
    None in env removes that variable from the app's environment."""

    def __init__(self, args=(), data_home=None, env=None, executable=APP, command_prefix=()):
        require_isolated_network()
        self.data_home = data_home or tempfile.mkdtemp(prefix="vocarix-e2e-")
        self.data_folder = os.path.join(self.data_home, DATA_SUBFOLDER)
        environment = dict(os.environ)
        environment["XDG_DATA_HOME"] = self.data_home
        environment["QT_QPA_PLATFORM"] = "offscreen"
        for key, value in (env or {}).items():
            if value is None:
                environment.pop(key, None)
            else:
                environment[key] = value
        self.stderr_path = os.path.join(self.data_home, "stderr.txt")
        self._stderr = open(self.stderr_path, "wb")
        self.process = subprocess.Popen([*command_prefix, executable, *args], env=environment,
                                        stdout=subprocess.DEVNULL, stderr=self._stderr)

    def wait_for_file(self, path, timeout=10.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if os.path.exists(path):
                return True
            if self.process.poll() is not None:
                return os.path.exists(path)
            time.sleep(0.05)
        return False

    def wait_for_stderr(self, text, timeout=10.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            if text in self.stderr():
                return True
            if self.process.poll() is not None:
                break
            time.sleep(0.05)
        return text in self.stderr()

    def stderr(self):
        if not self._stderr.closed:
            self._stderr.flush()
        with open(self.stderr_path, "rb") as stream:
            return stream.read().decode("utf-8", "replace")

    def stop(self, sig=signal.SIGTERM, timeout=10.0):
        """Ends the app with the signal; returns (exit code, seconds it took)."""
        if self.process.poll() is not None:
            return self.process.returncode, 0.0
        started = time.monotonic()
        self.process.send_signal(sig)
        try:
            code = self.process.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            code = None
        self._stderr.close()
        return code, time.monotonic() - started

    def log_files(self):
        folder = os.path.join(self.data_folder, "Logs")
        if not os.path.isdir(folder):
            return []
        return sorted(os.path.join(folder, name) for name in os.listdir(folder))

    def log_text(self):
        """The app's log, all of its daily files in order (a run across midnight writes two)."""
        parts = []
        for path in self.log_files():
            with open(path, encoding="utf-8", errors="replace") as stream:
                parts.append(stream.read())
        return "".join(parts)

"""A private X server (Xvfb) for running the app in a real window, and real input events into it
(xdotool): pointer clicks at an element's place, typed text and keys."""

import os
import shutil
import subprocess
import time


class PrivateXServer:
    """Xvfb on a free display number with one screen of the given size; stop() ends it."""

    def __init__(self, width, height):
        for tool in ("Xvfb", "xdotool"):
            if shutil.which(tool) is None:
                raise RuntimeError(tool + " is not installed (tools/install-deps.sh installs it)")
        read_end, write_end = os.pipe()
        self.process = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", "%dx%dx24" % (width, height), "-nolisten", "tcp",
             "-noreset"], pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as stream:
            number = stream.readline().strip()
        if not number:
            self.stop()
            raise RuntimeError("Xvfb did not start")
        self.display = ":" + number

    def environment(self, scale_factor=1):
        """What the app needs to open its window here, at this scale factor (device pixels per logical pixel)."""
        return {"QT_QPA_PLATFORM": "xcb", "DISPLAY": self.display, "QT_SCALE_FACTOR": str(scale_factor),
                "QT_AUTO_SCREEN_SCALE_FACTOR": "0", "QT_ENABLE_HIGHDPI_SCALING": "1"}

    def xdotool(self, *args):
        """Runs xdotool on this display; returns what it printed."""
        return subprocess.run(["xdotool", *[str(arg) for arg in args]], check=True,
                              env=dict(os.environ, DISPLAY=self.display), stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE).stdout.decode("utf-8", "replace")

    def pointer(self):
        """Where the pointer is, in screen pixels."""
        shown = dict(line.split("=", 1) for line in self.xdotool("getmouselocation", "--shell").split())
        return int(shown["X"]), int(shown["Y"])

    def move_pointer(self, x, y):
        # "mousemove --sync" waits for a motion event, which never comes when the pointer is there already.
        if self.pointer() != (x, y):
            self.xdotool("mousemove", "--sync", x, y)

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=5.0)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


class RealInput:
    """Presses the app's elements as a person does, with pointer and keyboard events of the X server,
    at the places the UI probe reports."""

    def __init__(self, x_server, probe):
        self.x = x_server
        self.probe = probe

    def _centre(self, name):
        named, window = self.probe.elements()
        element = named.get(name)
        if element is None:
            raise AssertionError("no element named " + name)
        if not element["onScreen"]:
            raise AssertionError(name + " is not on screen")
        ratio = window["devicePixelRatio"]
        left, top, width, height = element["rect"]
        return (int(round((window["x"] + left + width / 2) * ratio)),
                int(round((window["y"] + top + height / 2) * ratio)))

    def click(self, name, settle=0.3):
        self.x.move_pointer(*self._centre(name))
        self.x.xdotool("click", "1")
        time.sleep(settle)

    def type_text(self, text, settle=0.3):
        self.x.xdotool("type", "--delay", "30", text)
        time.sleep(settle)

    def key(self, *keys, settle=0.3):
        self.x.xdotool("key", *keys)
        time.sleep(settle)

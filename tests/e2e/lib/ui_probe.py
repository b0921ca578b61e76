"""Reading the app's window as a person sees it, through the app's UI probe (VOCARIX_UI_PROBE): the
elements with their texts and places, and screenshots. Pressing happens with real input events."""

import json
import os
import socket
import time


class UiProbe:
    """The probe of one running app; `path` is the socket the app was started with."""

    def __init__(self, path, timeout=10.0):
        self.path = path
        deadline = time.monotonic() + timeout
        while not os.path.exists(path):
            if time.monotonic() > deadline:
                raise RuntimeError("the app's UI probe did not start at " + path)
            time.sleep(0.05)

    def ask(self, command, timeout=10.0):
        with socket.socket(socket.AF_UNIX, socket.SOCK_STREAM) as connection:
            connection.settimeout(timeout)
            connection.connect(self.path)
            connection.sendall((command + "\n").encode("utf-8"))
            answer = b""
            while not answer.endswith(b"\n"):
                chunk = connection.recv(1 << 20)
                if not chunk:
                    break
                answer += chunk
        result = json.loads(answer.decode("utf-8"))
        if isinstance(result, dict) and "error" in result:
            raise RuntimeError("UI probe: " + result["error"])
        return result

    def tree(self):
        return self.ask("tree")

    def elements(self):
        """Elements by name and the window's description. An element inside a named control is also
        found as "control/name" (the picker's button "devModePicker/nextItemButton"); a bare name is
        the first element of that name."""
        tree = self.tree()
        named = {}
        for element in tree["elements"]:
            if not element["name"]:
                continue
            named.setdefault(element["name"], element)
            for ancestor in element["ancestors"]:
                named.setdefault(ancestor + "/" + element["name"], element)
        return named, tree["window"]

    def element(self, name):
        return self.elements()[0].get(name)

    def seen(self, name):
        """The element's text when it is on screen, else None."""
        element = self.element(name)
        return element.get("text") if element and element["onScreen"] else None

    def screenshot(self, path):
        self.ask("screenshot " + path)
        return path

    def resize(self, width, height):
        self.ask("resize %d %d" % (width, height))

    def wait_until(self, condition, timeout=10.0, interval=0.1):
        """Polls condition(named elements) until it is true; returns the last elements."""
        deadline = time.monotonic() + timeout
        while True:
            named, _ = self.elements()
            if condition(named):
                return named
            if time.monotonic() > deadline:
                return None
            time.sleep(interval)

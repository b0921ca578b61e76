"""One run of the real app in a real window of a private X server, against the stand-in game, with a
private PulseAudio microphone: what the end-to-end test of the main screen and the screenshot script
share. Everything runs inside an isolated network namespace (tools/in-isolated-net.sh)."""

import json
import math
import os
import shutil
import sys
import tempfile
import time

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", ".."))
sys.path.insert(0, os.path.join(ROOT, "tools", "melody"))

from ui_probe import UiProbe  # noqa: E402
from vocarix_app import RunningApp, require_isolated_network  # noqa: E402
from vocarix_game_sim import GameSim, free_udp_ports  # noqa: E402
from x_display import PrivateXServer, RealInput  # noqa: E402
import vocarix_melody  # noqa: E402

DEVICE = "VirtualMic"


class MainScreenSession:
    """Xvfb with a screen of screen_size device pixels, the app at window_size logical pixels and
    scale_factor, the stand-in game with sim_args, and a microphone that is silent until tone()."""

    def __init__(self, window_size=(420, 820), scale_factor=1, screen_size=None, sim_args=(), settings=None):
        require_isolated_network()
        width, height = window_size
        screen = screen_size or (int(width * scale_factor), int(height * scale_factor))
        self.folder = tempfile.mkdtemp(prefix="vocarix-main-screen-")
        self.server_port, self.client_port = free_udp_ports(2)
        self.settings_path = os.path.join(self.folder, "Settings.json")
        stored = {"ClientName": "Mia", "ClientId": "main-screen-client", "UdpPortOnServer": self.server_port,
                  "UdpPortOnClient": self.client_port, "MicProfile": {"Name": DEVICE, "Color": "#FF3F8E"}}
        stored.update(settings or {})
        with open(self.settings_path, "w", encoding="utf-8") as stream:
            json.dump(stored, stream)
        self.x = self.pulse = self.sim = self.app = None
        try:
            self.x = PrivateXServer(*screen)
            self.pulse = vocarix_melody.PrivatePulseAudio(DEVICE)
            self.sim = GameSim(["--udp-port", str(self.server_port), *sim_args])
            probe_path = os.path.join(self.folder, "ui-probe.sock")
            environment = dict(self.x.environment(scale_factor))
            environment.update(self.pulse.client_environment())
            environment["VOCARIX_UI_PROBE"] = probe_path
            data_home = os.path.join(self.folder, "data")
            os.makedirs(data_home)
            self.app = RunningApp(["--settingsPath", self.settings_path], data_home=data_home, env=environment)
            self.probe = UiProbe(probe_path)
            self.input = RealInput(self.x, self.probe)
            self.probe.resize(width, height)
            self.wait(lambda seen: seen.get("connectionStatusText", {}).get("text"), "the first screen")
        except BaseException:
            self.stop()
            raise

    def wait(self, condition, what, timeout=15.0):
        """Waits until condition(elements by name) holds; raises with what was awaited otherwise."""
        named = self.probe.wait_until(lambda seen: bool(condition(seen)), timeout=timeout)
        if named is None:
            raise AssertionError("the screen never showed " + what + "; app stderr:\n" + self.app.stderr()[-3000:])
        return named

    def text(self, name):
        return self.probe.seen(name)

    def tone(self, frequency_in_hz=440.0, amplitude=0.3):
        self.pulse.tone(frequency_in_hz, amplitude)

    def sing(self, frequency_in_hz=440.0):
        """A held note with a slow swell and a little vibrato, so the wave form breathes."""
        rate = self.pulse.sample_rate

        def source(first_time, count):
            values = []
            for i in range(count):
                t = first_time + i / rate
                # The frequency swings by 0.4 % five and a half times a second: its phase is the integral.
                vibrato_rate = 2.0 * math.pi * 5.5
                phase = 2.0 * math.pi * frequency_in_hz * (t - 0.004 * math.cos(vibrato_rate * t) / vibrato_rate)
                swell = 0.22 + 0.16 * math.sin(2.0 * math.pi * 0.9 * t)
                values.append(swell * math.sin(phase))
            return values
        self.pulse.sing(source)

    def silence(self):
        self.pulse.silence()

    def screenshot(self, path, settle=0.4):
        time.sleep(settle)
        return self.probe.screenshot(path)

    def stop(self):
        for part in (self.app, self.sim, self.pulse, self.x):
            if part is not None:
                try:
                    part.stop()
                except Exception:  # noqa: BLE001 - the rest must still stop
                    pass
        shutil.rmtree(self.folder, ignore_errors=True)

"""The headless mode (--headless): no window and no display, the same managers, recorder and pitch
sender. It streams the sung melody to the stand-in game with the same accuracy as the windowed app
(the shared scenario and threshold of lib/beat_streaming.py) and ends cleanly on SIGTERM and SIGINT."""

import json
import os
import signal
import subprocess
import tempfile
import unittest

from beat_streaming import BeatStreamingScenario
from vocarix_app import APP, RunningApp
from vocarix_game_sim import GameSim, free_udp_ports

# Nothing a window would need: no display, no platform plugin chosen.
NO_DISPLAY = {"QT_QPA_PLATFORM": None, "DISPLAY": None, "WAYLAND_DISPLAY": None}


class HeadlessBeatPitchStreamingTest(BeatStreamingScenario, unittest.TestCase):
    APP_ARGUMENTS = ("--headless",)
    APP_ENVIRONMENT = NO_DISPLAY

    def test_the_headless_app_streams_the_sung_melody_like_the_windowed_one(self):
        self.run_sung_melody_scenario()
        # The log went to the daily log file as well as to the console (a run across midnight
        # continues in the next day's file).
        logs = self.app.log_files()
        self.assertIn(len(logs), (1, 2), logs)
        log = self.app.log_text()
        self.assertIn("Starting recording because of message from server", log)
        self.assertIn("SIGTERM received, ending the app", log)


class HeadlessRunTest(unittest.TestCase):
    def test_help_names_the_headless_mode(self):
        result = subprocess.run([APP, "--help"], capture_output=True, text=True, timeout=10, env=dict(os.environ, **{
            key: value for key, value in NO_DISPLAY.items() if value is not None}))
        self.assertEqual(result.returncode, 0, result.stderr)
        for option in ("--headless", "--settingsPath", "--settingsOverwriteJson", "--help"):
            self.assertIn(option, result.stdout)

    def test_sigint_ends_a_connected_run_with_the_settings_saved(self):
        # GIVEN the headless app connected to the game, its settings file still without a client id
        if os.environ.get("VOCARIX_ISOLATED_NET") != "1":
            self.skipTest("needs an isolated network namespace (tools/in-isolated-net.sh)")
        server_port, client_port = free_udp_ports(2)
        folder = tempfile.mkdtemp(prefix="vocarix-e2e-headless-")
        settings_path = os.path.join(folder, "Settings.json")
        with open(settings_path, "w", encoding="utf-8") as stream:
            json.dump({"ClientName": "Box", "UdpPortOnServer": server_port, "UdpPortOnClient": client_port}, stream)
        sim = GameSim(["--udp-port", str(server_port)])
        app = RunningApp(["--headless", "--settingsPath", settings_path], env=NO_DISPLAY)
        try:
            self.assertIsNotNone(sim.wait_for("clientConnected", timeout=15.0), app.stderr()[-4000:])
            # WHEN it gets SIGINT
            code, _ = app.stop(signal.SIGINT)
            # THEN it ends with code 0 through the end-of-run steps (the threads joined, else it
            # would abort), and the settings were saved with the client id it made up
            self.assertEqual(code, 0, app.stderr()[-4000:])
            self.assertIn("SIGINT received, ending the app", app.stderr())
            with open(settings_path, encoding="utf-8") as stream:
                saved = json.load(stream)
            self.assertEqual(saved["ClientName"], "Box")
            self.assertTrue(saved["ClientId"], saved)
        finally:
            app.stop()
            sim.stop()


if __name__ == "__main__":
    unittest.main()

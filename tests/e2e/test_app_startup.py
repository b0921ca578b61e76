"""The app's start-up and end of run: the settings file, the log file, the command-line options,
the frame rate and ending on SIGTERM/SIGINT."""

import json
import os
import re
import signal
import tempfile
import time
import unittest

from vocarix_app import RunningApp

FIRST_START_TEMPLATE = """{
    "ClientName":"MyCompanionApp",
    "ClientId":"CLIENT_ID",
    "MicProfile":{
        "Name":MIC_NAME,
        "Color":"#DC143C",
        "Amplification":0,
        "NoiseSuppression":5,
        "IsEnabled":false,
        "DelayInMillis":300,
        "SampleRate":0,
        "ConnectedClientId":null
    },
    "TargetFps":30,
    "ShowAudioWaveForm":true,
    "GameSettings":{
        "language":"English"
    },
    "AudioSettings":{
        "pitchDetectionAlgorithm":"Dywa"
    },
    "IsDevModeEnabled":false,
    "UdpPortOnServer":34567,
    "UdpPortOnClient":34568,
    "OwnHost":null,
    "GameAddress":null
}"""

LOG_LINE = re.compile(r"^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3} \[(INF|WRN|ERR|VRB|DBG|FTL)\] ")
CLIENT_ID = re.compile(r'"ClientId":"([0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12})"')


def read(path):
    with open(path, "rb") as stream:
        return stream.read().decode("utf-8")


class AppStartupTest(unittest.TestCase):
    def test_first_start_creates_the_settings_file_and_the_log_and_ends_cleanly_on_sigterm(self):
        # GIVEN a fresh data folder
        app = RunningApp()
        settings_path = os.path.join(app.data_folder, "Settings.json")
        # WHEN the app starts and runs for a moment
        self.assertTrue(app.wait_for_file(settings_path), app.stderr())
        time.sleep(2.0)
        code, seconds = app.stop(signal.SIGTERM)
        # THEN it ends at once with code 0 and the settings file has the first-start form
        self.assertEqual(code, 0, app.stderr())
        self.assertLess(seconds, 5.0)
        text = read(settings_path)
        client_id = CLIENT_ID.search(text)
        self.assertIsNotNone(client_id, text)
        mic_name = re.search(r'"Name":(null|"[^"]*")', text).group(1)
        expected = FIRST_START_TEMPLATE.replace("CLIENT_ID", client_id.group(1)).replace("MIC_NAME", mic_name)
        self.assertEqual(text, expected)
        self.assertFalse(text.endswith("\n"))

        # AND the daily log file holds lines in the specified form, among them the missing-file warning
        logs = app.log_files()
        self.assertIn(len(logs), (1, 2), logs)  # two where the run crossed midnight
        for path in logs:
            self.assertRegex(os.path.basename(path), r"^VocarixCompanion\d{8}\.log$")
        log = app.log_text()
        lines = log.splitlines()
        self.assertTrue(any(LOG_LINE.match(line) for line in lines), lines[:5])
        self.assertTrue(any("[WRN] Settings file not found. Creating default settings at " + settings_path + "." in line
                            for line in lines), lines)
        self.assertTrue(any(re.search(r"\[INF\] Loading the settings took \d+ ms", line) for line in lines), lines)

        # AND the frame loop kept the rate of the settings (30 frames per second)
        rate = re.search(r"Ran \d+ frames in [\d.]+ s \(([\d.]+) frames per second\)", log)
        self.assertIsNotNone(rate, log)
        self.assertGreater(float(rate.group(1)), 20.0)
        self.assertLess(float(rate.group(1)), 40.0)

        # WHEN it starts a second time THEN it keeps the client id and logs it
        again = RunningApp(data_home=app.data_home)
        self.assertTrue(again.wait_for_stderr("ClientId: " + client_id.group(1)), again.stderr())
        self.assertEqual(again.stop(signal.SIGINT)[0], 0)
        self.assertIn('"ClientId":"' + client_id.group(1) + '"', read(settings_path))

    def test_settings_path_and_overwrite_json_from_the_command_line(self):
        folder = tempfile.mkdtemp(prefix="vocarix-e2e-")
        settings_path = os.path.join(folder, "custom", "MySettings.json")
        os.makedirs(os.path.dirname(settings_path))
        with open(settings_path, "w", encoding="utf-8") as stream:
            json.dump({"ClientName": "Phone", "ClientId": "", "MicProfile": {"Name": "Mic", "DelayInMillis": 120},
                       "TargetFps": 20}, stream)
        overwrite = "'" + json.dumps({"IsDevModeEnabled": True, "MicProfile": {"Amplification": 6}}) + "'"
        app = RunningApp(["--settingsPath", "'" + settings_path + "'", "--settingsOverwriteJson", overwrite])
        time.sleep(2.5)
        self.assertEqual(app.stop()[0], 0, app.stderr())

        saved = json.loads(read(settings_path))
        self.assertEqual(saved["ClientName"], "Phone")
        self.assertRegex(saved["ClientId"], r"^[0-9a-f-]{36}$")
        self.assertTrue(saved["IsDevModeEnabled"])
        self.assertEqual(saved["MicProfile"]["Amplification"], 6)
        self.assertEqual(saved["MicProfile"]["DelayInMillis"], 120)
        # (the profile's name follows the capture devices present: without one it becomes empty)
        self.assertEqual(saved["TargetFps"], 20)
        self.assertFalse(os.path.exists(os.path.join(app.data_folder, "Settings.json")))
        log = app.log_text()
        rate = re.search(r"\(([\d.]+) frames per second\)", log)
        self.assertLess(abs(float(rate.group(1)) - 20.0), 6.0, log)

    def test_an_unreadable_settings_file_is_kept_aside_and_the_app_runs_with_defaults(self):
        folder = tempfile.mkdtemp(prefix="vocarix-e2e-")
        settings_path = os.path.join(folder, "Settings.json")
        broken = '{"ClientName":"Mine", "MicProfile":{"Color":"#XYZ"}'
        with open(settings_path, "w", encoding="utf-8") as stream:
            stream.write(broken)
        app = RunningApp(["--settingsPath", settings_path])
        self.assertTrue(app.wait_for_stderr("could not be read"), app.stderr())
        time.sleep(1.0)
        self.assertEqual(app.stop()[0], 0, app.stderr())

        backups = [name for name in os.listdir(folder) if name.startswith("Settings.json.unreadable-")]
        self.assertEqual(len(backups), 1, os.listdir(folder))
        self.assertEqual(read(os.path.join(folder, backups[0])), broken)
        self.assertEqual(json.loads(read(settings_path))["ClientName"], "MyCompanionApp")
        log = app.log_text()
        self.assertIn("[ERR] The settings file " + settings_path + " could not be read", log)


if __name__ == "__main__":
    unittest.main()

"""The game's messages on the channel as the real app handles them: invalid and unknown lines are
logged and the channel stays, an overlong line is dropped, a position with a text tempo ends the
channel (and the app connects again), and the app's own lines always arrive intact."""

import json
import os
import sys
import unittest

from network_e2e import STILL_ALIVE_TEXT, NetworkTestCase
from vocarix_app import RunningApp

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "melody"))
import vocarix_melody  # noqa: E402


class NetworkMessagesTest(NetworkTestCase):
    def test_invalid_unknown_and_overlong_lines_are_logged_and_the_channel_stays(self):
        connected = self.connect()
        mark = self.sim.mark()
        rows = [
            ("send HTTP/1.1 200 OK", "Received invalid message from server: HTTP/1.1 200 OK"),
            ('send {"BeatPitchEvents":[],"MessageType":"BeatPitchEvents"}',
             'Unknown MessageType BeatPitchEvents in JSON from server: {"BeatPitchEvents":[],"MessageType":"BeatPitchEvents"}'),
            ('send {"MessageType":9}', 'Unknown MessageType 9 in JSON from server: {"MessageType":9}'),
            ("send {not json}", "Exception while parsing message from server: {not json}"),
            ("send    " + '{"MessageType":"StillAliveCheck"}', None),
            ("overlong 1100000", "Received too long message from server (1100002 bytes, at most 1048576 allowed). Dropped it."),
            ("position 120 500 1000", None),
            ("micprofile Game-Mic 00FF00 3 10 250 44100", None),
            ("start", None),
            ("stop", None),
        ]
        for command, expected_log in rows:
            self.sim.command(command)
            if expected_log is not None:
                self.assertTrue(self.app.wait_for_stderr(expected_log), (command, self.app.stderr()[-3000:]))
        # THEN the channel is still the first one and still checked
        checks = self.sim.wait_for_count("received", 2, lambda event: event["text"] == STILL_ALIVE_TEXT, since=mark)
        self.assertIsNotNone(checks)
        self.assertTrue(all(check["peer"] == connected["peer"] for check in checks))
        self.assertEqual(self.sim.events("clientDisconnected"), [])
        self.assertEqual(len(self.sim.events("clientConnected")), 1)
        self.assertNotIn("Failed to send pitch to server", self.app.stderr())

    def test_a_position_whose_tempo_is_text_ends_the_channel_and_the_app_connects_again(self):
        first = self.connect()
        mark = self.sim.mark()
        self.sim.command('send {"SongBpm":"fast","SongGap":0,"PositionInSongInMillis":0,"MessageType":"PositionInSong"}')
        closed = self.sim.wait_for("clientDisconnected", since=mark, timeout=10.0)
        self.assertIsNotNone(closed, self.app.stderr())
        self.assertEqual(closed["peer"], first["peer"])
        self.assertEqual(closed["reason"], "closed by the app")
        again = self.sim.wait_for("clientConnected", since=mark, timeout=10.0)
        self.assertIsNotNone(again, self.app.stderr())
        self.assertNotEqual(again["peer"], first["peer"])


class PitchLinesTest(NetworkTestCase):
    """The app records a private PulseAudio microphone, so pitch messages and still-alive checks
    are written by different threads at the same moments."""

    def setUp(self):
        super().setUp()
        try:
            self.pulse = vocarix_melody.PrivatePulseAudio("VirtualMic")
        except RuntimeError as error:
            self.skipTest(str(error))
        self.pulse.tone(440.0)
        with open(self.settings_path, encoding="utf-8") as stream:
            settings = json.load(stream)
        settings["MicProfile"] = {"Name": "VirtualMic"}
        with open(self.settings_path, "w", encoding="utf-8") as stream:
            json.dump(settings, stream)

    def tearDown(self):
        super().tearDown()
        if getattr(self, "pulse", None) is not None:
            self.pulse.stop()

    def start_app(self):
        data_home = os.path.join(self.folder, "data")
        os.makedirs(data_home, exist_ok=True)
        self.app = RunningApp(["--settingsPath", self.settings_path], data_home=data_home,
                              env=self.pulse.client_environment())
        return self.app

    def test_pitch_messages_and_still_alive_checks_arrive_as_intact_lines(self):
        self.connect()
        mark = self.sim.mark()
        # A song plays: the game starts the recording and sends its position every second.
        self.sim.command("play 300 100 6000 1000")
        self.assertIsNotNone(self.sim.wait_for("scenarioFinished", since=mark, timeout=15.0))
        received = self.sim.events("received", since=mark)
        for event in received:
            self.assertTrue(event["isMessage"], event)
            self.assertIn(event["messageType"], ("StillAliveCheck", "BeatPitchEvents"), event)
            json.loads(event["text"])
        self.assertEqual(self.sim.events("receivedTooLong", since=mark), [])
        pitches = [event for event in received if event["messageType"] == "BeatPitchEvents"]
        checks = [event for event in received if event["messageType"] == "StillAliveCheck"]
        self.assertGreater(len(pitches), 20, self.app.stderr()[-3000:])
        for event in pitches:
            self.assertEqual(json.loads(event["text"])["$type"], "BeatPitchEventsDto")
        # The recording ends with the song; afterwards the idle channel is checked again.
        self.assertIsNotNone(self.sim.wait_for_count(
            "received", len(checks) + 1, lambda event: event["messageType"] == "StillAliveCheck", since=mark,
            timeout=5.0))
        notes = [beat["MidiNote"] for event in pitches for beat in json.loads(event["text"])["BeatPitchEvents"]]
        self.assertGreater(notes.count(69), len(notes) // 2, notes)


if __name__ == "__main__":
    unittest.main()

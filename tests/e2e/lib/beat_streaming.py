"""The road of one pitch, end to end, as a scenario both ways of running the app share (with its
window offscreen, and headless): the real app records a private PulseAudio pipe source into which a
sung melody is fed, while the stand-in game plays the song and sends its position. The app's pitch
messages must carry each beat once and in order, with the right note on the beats inside the notes;
a stop message resets the tracking; the game's mic profile is applied and saved.

The figures (note accuracy, messages per second, delay from the end of a sung beat to its message)
are printed on stderr."""

import json
import os
import statistics
import sys
import tempfile
import time

from vocarix_app import RunningApp
from vocarix_game_sim import GameSim, free_udp_ports

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "melody"))
import vocarix_melody  # noqa: E402

MELODY_FILE = os.path.join(os.path.dirname(vocarix_melody.__file__), "leaps.txt")
DEVICE = "VirtualMic"
CALIBRATION_TONE_HZ = 440.0
CALIBRATION_NOTE = 69
CALIBRATION_ROUNDS = 5
REQUIRED_NOTE_ACCURACY = 0.95


def pitch_events(event):
    return json.loads(event["text"])["BeatPitchEvents"]


def is_pitch_message(event):
    return event.get("messageType") == "BeatPitchEvents"


class BeatStreamingScenario:
    """Mixed into a unittest.TestCase. APP_ARGUMENTS and APP_ENVIRONMENT (None removes a variable)
    choose how the app runs; the scenario and its thresholds are the same for every way."""

    APP_ARGUMENTS = ()
    APP_ENVIRONMENT = {}

    def setUp(self):
        if os.environ.get("VOCARIX_ISOLATED_NET") != "1":
            self.skipTest("needs an isolated network namespace (tools/in-isolated-net.sh)")
        try:
            self.pulse = vocarix_melody.PrivatePulseAudio(DEVICE)
        except RuntimeError as error:
            self.skipTest(str(error))
        self.melody = vocarix_melody.Melody.load(MELODY_FILE)
        self.samples = vocarix_melody.sing(self.melody)
        server_port, client_port = free_udp_ports(2)
        self.folder = tempfile.mkdtemp(prefix="vocarix-e2e-beats-")
        self.settings_path = os.path.join(self.folder, "Settings.json")
        with open(self.settings_path, "w", encoding="utf-8") as stream:
            json.dump({"ClientName": "E2E Singer", "ClientId": "e2e-beats-client", "UdpPortOnServer": server_port,
                       "UdpPortOnClient": client_port, "MicProfile": {"Name": DEVICE}}, stream)
        self.sim = GameSim(["--udp-port", str(server_port)])
        data_home = os.path.join(self.folder, "data")
        os.makedirs(data_home)
        self.app = RunningApp(["--settingsPath", self.settings_path, *self.APP_ARGUMENTS], data_home=data_home,
                              env={**self.pulse.client_environment(), **self.APP_ENVIRONMENT})

    def tearDown(self):
        for stop in (getattr(self, "app", None), getattr(self, "sim", None), getattr(self, "pulse", None)):
            if stop is not None:
                stop.stop()

    def wait_for_log(self, text, timeout=10.0, count=1):
        """Waits until the app has logged the text `count` times."""
        deadline = time.monotonic() + timeout
        while self.app.stderr().count(text) < count and time.monotonic() < deadline:
            time.sleep(0.05)
        self.assertGreaterEqual(self.app.stderr().count(text), count, (text, self.app.stderr()[-4000:]))

    def next_pitch_message(self, since, predicate=lambda events: True, timeout=5.0):
        return self.sim.wait_for("received", lambda event: is_pitch_message(event) and predicate(pitch_events(event)),
                                 timeout=timeout, since=since)

    def measure_capture_delay(self):
        """Seconds from a tone's onset in the microphone to the first message that carries its note,
        while the app has no song position (median of a few onsets)."""
        delays = []
        for _ in range(CALIBRATION_ROUNDS):
            self.pulse.silence()
            time.sleep(0.4)
            onset = time.monotonic() + 0.1
            mark = self.sim.mark()

            def tone_from_onset(first_time, count, onset=onset):
                rate = self.pulse.sample_rate
                return [0.3 * vocarix_melody.math.sin(2 * vocarix_melody.math.pi * CALIBRATION_TONE_HZ * (t - onset))
                        if t >= onset else 0.0 for t in (first_time + i / rate for i in range(count))]

            self.pulse.sing(tone_from_onset)
            heard = self.next_pitch_message(mark, lambda events: events[0]["MidiNote"] == CALIBRATION_NOTE)
            self.assertIsNotNone(heard, self.app.stderr()[-4000:])
            delays.append(heard["time"] - onset)
            time.sleep(0.2)
        self.pulse.silence()
        return statistics.median(delays)

    def run_sung_melody_scenario(self):
        """Connects, calibrates, plays the melody, checks the beats and the score, then ends the app
        with SIGTERM and checks the saved mic profile. Returns the figures."""
        self.assertIsNotNone(self.sim.wait_for("clientConnected", timeout=15.0), self.app.stderr()[-4000:])

        # GIVEN the recording runs and the delay of the capture path is known
        self.sim.command("start")
        self.wait_for_log("Starting recording with '" + DEVICE + "'")
        capture_delay = self.measure_capture_delay()
        delay_in_millis = int(round(capture_delay * 1000))
        # AND the game's mic profile carries that delay
        self.sim.command(f"micprofile GameSideMic 1E90FF 0 5 {delay_in_millis} 44100")
        self.wait_for_log("Received new mic profile: ")
        mark = self.sim.mark()
        self.sim.command("stop")
        self.wait_for_log("Stopping recording because of message from server")

        # WHEN the game plays the song and the melody is sung into the microphone in time with it
        self.sim.command(f"playmelody {MELODY_FILE} 1000")
        started = self.sim.wait_for("scenarioStarted", since=mark)
        self.assertIsNotNone(started)
        song_start = started["time"]
        self.pulse.song(self.samples, song_start)
        finished = self.sim.wait_for("scenarioFinished", since=mark,
                                     timeout=self.melody.duration_in_millis / 1000 + 15)
        self.assertIsNotNone(finished, self.app.stderr()[-4000:])
        self.pulse.silence()
        during_song = [event for event in self.sim.events("received", since=mark) if is_pitch_message(event)
                       and song_start <= event["time"] <= finished["time"]]

        # THEN from the first beat on, each beat comes once and in order, never beat -1 again
        beats_with_time = []
        for event in during_song:
            for pitch in pitch_events(event):
                if beats_with_time or pitch["Beat"] != -1:
                    beats_with_time.append((pitch["Beat"], pitch["MidiNote"], event["time"]))
        self.assertGreater(len(beats_with_time), 0, self.app.stderr()[-4000:])
        beats = [beat for beat, _, _ in beats_with_time]
        self.assertEqual(beats, list(range(beats[0], beats[0] + len(beats))))
        self.assertLessEqual(beats[0], self.melody.notes[0].start_beat)
        self.assertGreaterEqual(beats[-1], self.melody.notes[-1].end_beat - 2)

        # AND the beats inside the notes (without each note's first and last beat) carry its note
        notes_by_beat = {beat: note for beat, note, _ in beats_with_time}
        inner, right, wrong = 0, 0, []
        for note in self.melody.notes:
            for beat in range(note.start_beat + 1, note.end_beat - 1):
                inner += 1
                if notes_by_beat.get(beat) == note.midi_note:
                    right += 1
                else:
                    wrong.append((beat, note.midi_note, notes_by_beat.get(beat)))
        accuracy = right / inner

        # The figures: messages per second while beats were due, and the time from the end of a sung
        # beat (its end in the microphone) to the arrival of its message at the game.
        with_beats = [event for event in during_song if any(p["Beat"] >= 0 for p in pitch_events(event))]
        span = with_beats[-1]["time"] - with_beats[0]["time"]
        messages_per_second = (len(with_beats) - 1) / span if span > 0 else 0.0
        end_delays = [(arrival - (song_start + self.melody.beat_to_millis(beat + 1) / 1000.0)) * 1000.0
                      for beat, _, arrival in beats_with_time if beat >= 0]
        report = {
            "captureDelayMillis": delay_in_millis,
            "innerBeats": inner,
            "rightNotes": right,
            "noteAccuracy": round(accuracy, 4),
            "wrongBeats": wrong,
            "pitchMessages": len(with_beats),
            "messagesPerSecond": round(messages_per_second, 2),
            "beatsPerSecond": round(1000.0 / self.melody.millis_per_beat, 2),
            "endOfBeatToMessageMillis": {
                "median": round(statistics.median(end_delays), 1),
                "min": round(min(end_delays), 1),
                "max": round(max(end_delays), 1),
            },
        }
        print("beat pitch streaming figures: " + json.dumps(report), file=sys.stderr)
        self.assertGreaterEqual(accuracy, REQUIRED_NOTE_ACCURACY, report)

        # AND the game's own score of what it heard agrees
        score = self.sim.wait_for("score", since=mark, timeout=10.0)
        self.assertIsNotNone(score)
        print("game's score: " + json.dumps(score), file=sys.stderr)
        self.assertEqual((score["innerNoteBeats"], score["innerHitBeats"]), (inner, right))
        self.assertEqual((score["repeatedBeats"], score["outOfOrderBeats"]), (0, 0))
        self.assertEqual(score["noteBeats"], sum(note.length_in_beats for note in self.melody.notes))

        # AND the stop at the end of the song reset the tracking: a new recording sends beat -1
        self.wait_for_log("Stopping recording because of message from server", count=2)
        resets = self.app.stderr().count("Resetting position in song")
        self.assertGreaterEqual(resets, 3, "at the start, after the calibration and after the song")
        mark = self.sim.mark()
        self.sim.command("start")
        later = self.sim.wait_for_count("received", 5, is_pitch_message, since=mark)
        self.assertIsNotNone(later, self.app.stderr()[-4000:])
        for event in later:
            self.assertEqual([pitch["Beat"] for pitch in pitch_events(event)], [-1])

        # AND the game's mic profile, with the app's own device name, is in the settings file
        code, _ = self.app.stop()
        self.assertEqual(code, 0, self.app.stderr()[-4000:])
        self.assertIn("SIGTERM received, ending the app", self.app.stderr())
        with open(self.settings_path, encoding="utf-8") as stream:
            profile = json.load(stream)["MicProfile"]
        self.assertEqual(profile["Name"], DEVICE)
        self.assertEqual(profile["DelayInMillis"], delay_in_millis)
        self.assertEqual(profile["Color"], "#1E90FF")
        self.assertEqual((profile["Amplification"], profile["NoiseSuppression"], profile["SampleRate"]), (0, 5, 44100))
        self.assertEqual(profile["ConnectedClientId"], None)
        self.assertFalse(profile["IsEnabled"])
        return report

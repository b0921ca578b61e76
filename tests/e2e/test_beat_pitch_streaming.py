"""The road of one pitch, end to end, with the app's window (offscreen): the shared scenario of
lib/beat_streaming.py. Also: the stand-in game refuses a melody file it cannot read."""

import os
import tempfile
import unittest

from beat_streaming import BeatStreamingScenario
from vocarix_game_sim import GameSim, free_udp_ports


class BeatPitchStreamingTest(BeatStreamingScenario, unittest.TestCase):
    def test_a_sung_melody_arrives_beat_by_beat_with_the_right_notes(self):
        self.run_sung_melody_scenario()


class MelodyFileTest(unittest.TestCase):
    """The stand-in game refuses a melody it cannot read, naming the place, and keeps running."""

    def test_a_malformed_melody_is_a_command_error_with_file_and_line(self):
        folder = tempfile.mkdtemp(prefix="vocarix-e2e-melody-")
        rows = [
            ("#BPM:120\n: 0 4 x la\n", ":2: not a whole number"),
            (": 0 4 0 la\n", ": #BPM is missing"),
            ("#BPM:0\n: 0 4 0 la\n", ":1: #BPM must lie above 0"),
            ("#BPM:120\n: 0 0 0 la\n", ":2: the length must be above 0"),
            ("#BPM:120\nla la la\n", ":2: not a header, note"),
        ]
        sim = GameSim(["--udp-port", str(free_udp_ports(1)[0])])
        try:
            for number, (text, expected) in enumerate(rows):
                path = os.path.join(folder, f"melody{number}.txt")
                with open(path, "w", encoding="utf-8") as stream:
                    stream.write(text)
                mark = sim.mark()
                sim.command("playmelody " + path)
                error = sim.wait_for("commandError", since=mark)
                self.assertIsNotNone(error, text)
                self.assertIn(path + expected, error["error"])
            self.assertEqual(sim.events("scenarioStarted"), [])
        finally:
            sim.stop()


if __name__ == "__main__":
    unittest.main()

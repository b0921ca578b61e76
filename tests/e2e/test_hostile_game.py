"""The real app against a broken or hostile game and against bad files: a game that stops reading,
settings that cannot be saved or nest too deeply, ports beyond 16 bits, a game flooding the log, a
stranger sending connect responses, and values out of any sane range. Each case runs in a network
namespace of its own (tools/attack-game.py plays the game's faults, vocarix-game-sim the game)."""

import os
import re
import sys
import time
import unittest

from hostile_e2e import DEVICE, HostileTestCase, read_bytes
from hostile_game import HostileGame
from network_e2e import CLIENT_ID, STILL_ALIVE_TEXT
from vocarix_game_sim import DEFAULT_PORTS


class HostileGameTest(HostileTestCase):
    def test_a_game_that_stops_reading_ends_the_channel_and_the_screen_goes_on(self):
        # GIVEN a game that asks the app to record and then never reads what the app sends
        environment = self.start_microphone()
        self.write_settings(MicProfile={"Name": DEVICE})
        game = self.start_hostile_game("stop-reading")
        self.start_app(env=environment)
        connected = game.wait_for("clientConnected", timeout=15.0)
        self.assertIsNotNone(connected, self.app.stderr()[-4000:])
        self.assertTrue(self.app.wait_for_stderr("Starting recording with '" + DEVICE + "'"), self.app.stderr())
        # THEN once the game takes nothing more, the app ends the channel as failed and looks again
        self.assertTrue(self.app.wait_for_stderr("Failed to send pitch to server", timeout=45.0),
                        self.app.stderr()[-4000:])
        self.assertIsNotNone(game.wait_for("connectRequest", lambda event: event["time"] > connected["time"],
                                           timeout=10.0))
        # AND no frame waited for the game meanwhile
        self.assertGreater(self.stop_app_and_read_frame_rate(), 15.0)

    def test_settings_that_cannot_be_created_leave_the_app_working_with_defaults(self):
        # GIVEN a data folder and a settings path that cannot be created (a file stands in the way)
        blocker = os.path.join(self.folder, "blocker")
        with open(blocker, "w", encoding="utf-8") as stream:
            stream.write("not a folder")
        sim = self.start_sim(udp_port=DEFAULT_PORTS[0])
        for args, environment in ((["--settingsPath", os.path.join(blocker, "Settings.json")], None),
                                  ([], {"XDG_DATA_HOME": blocker})):
            # WHEN the app starts (the default settings find the game on its default port)
            sim.command("answer on")
            mark = sim.mark()
            self.start_app(args=args, env=environment)
            # THEN it says where its settings cannot be saved and works: it connects to the game
            self.assertTrue(self.app.wait_for_stderr("The settings cannot be saved to " + blocker), self.app.stderr())
            self.assertIsNotNone(sim.wait_for("clientConnected", timeout=15.0, since=mark), self.app.stderr())
            code, _ = self.app.stop()
            self.assertEqual(code, 0, self.app.stderr()[-4000:])
            self.app = None

    def test_a_settings_file_nested_too_deeply_is_moved_aside_and_the_app_starts(self):
        deep = '{"ClientName":"Deep","MicProfile":{"Name":' + "[" * 100000 + "]" * 100000 + "}}"
        with open(self.settings_path, "w", encoding="utf-8") as stream:
            stream.write(deep)
        self.start_app()
        self.assertTrue(self.app.wait_for_stderr("nested deeper than 256 levels"), self.app.stderr()[-4000:])
        time.sleep(1.0)
        code, _ = self.app.stop()
        self.assertEqual(code, 0, self.app.stderr()[-4000:])
        backups = [name for name in os.listdir(self.folder) if name.startswith("Settings.json.unreadable-")]
        self.assertEqual(len(backups), 1, os.listdir(self.folder))
        self.assertIn('"ClientName":"MyCompanionApp"', read_bytes(self.settings_path).decode("utf-8"))

    def test_ports_beyond_16_bits_are_refused_not_cut(self):
        # GIVEN a game that announces 65536 + P as its message port and listens on P itself
        self.write_settings()
        game = self.start_hostile_game("port-overflow")
        self.start_app()
        # THEN the app never connects to P and goes on looking
        self.assertIsNotNone(game.wait_for_count("connectResponse", 3, timeout=10.0), self.app.stderr()[-4000:])
        self.assertEqual(game.events("connectedToCutPort"), [])
        self.app.stop()
        game.stop()

        # GIVEN a server port of 65536 + P in the settings
        sim = self.start_sim()
        self.write_settings(UdpPortOnServer=65536 + self.server_port)
        self.start_app()
        # THEN nothing is sent to P, and the app says why
        self.assertTrue(self.app.wait_for_stderr("UdpPortOnServer " + str(65536 + self.server_port) +
                                                 " of the settings is not a port (1-65535)"), self.app.stderr())
        time.sleep(2.0)
        self.assertEqual(sim.events("connectRequest"), [])

    def test_a_game_flooding_the_channel_leaves_a_readable_log_of_bounded_size(self):
        self.write_settings()
        game = self.start_hostile_game("flood")
        self.start_app()
        self.assertIsNotNone(game.wait_for("clientConnected", timeout=15.0), self.app.stderr()[-4000:])
        time.sleep(8.0)
        game.stop()
        code, _ = self.app.stop()
        self.assertEqual(code, 0)
        ended = game.events("floodEnded")
        log = b"".join(read_bytes(path) for path in self.app.log_files())
        sent = ended[0]["lines"] if ended else 0
        print(f"\nflood: {sent} lines sent, log {len(log)} bytes", file=sys.stderr)
        # THEN the log holds no raw control bytes or NULs, quotes at most ~1000 characters per
        # message, and says how many similar messages it left out
        self.assertIsNone(re.search(rb"[\x00-\x08\x0b-\x1f\x7f]", log), "control bytes in the log")
        self.assertIn(b"similar messages suppressed (Received invalid message from server)", log)
        self.assertIn(b"\xe2\x80\xa6 (5", log)  # the 5000-character unknown message, cut
        self.assertLess(len(log), 10_000_000)
        for line in log.split(b"\n"):
            self.assertLess(len(line), 2500, line[:200])

    def test_a_strangers_responses_leave_the_channel_to_the_game_alone(self):
        self.write_settings()
        sim = self.start_sim()
        self.start_app()
        self.assertIsNotNone(sim.wait_for("clientConnected", timeout=15.0), self.app.stderr()[-4000:])
        mark = sim.mark()
        # WHEN another host sends garbage, refusals and valid-looking responses, 100 a second
        self.peers.append(HostileGame("stranger", ["--client-port", str(self.client_port), "--client-id", CLIENT_ID,
                                                   "--rate", "100"], command_prefix=self.network.prefix()))
        time.sleep(6.0)
        # THEN the channel to the game stands: no disconnect, still-alive checks go on, no new request
        self.assertEqual(sim.events("clientDisconnected", since=mark), [])
        self.assertEqual(sim.events("connectRequest", since=mark), [])
        self.assertGreaterEqual(len([event for event in sim.events("received", since=mark)
                                     if event["text"] == STILL_ALIVE_TEXT]), 2)
        self.assertIn("Ignored a connect response from 127.0.0.2: connected to the game at 127.0.0.1", self.app.stderr())

    def test_absurd_values_from_the_settings_and_the_game_are_refused(self):
        # A frame rate of a billion gives the default
        self.write_settings(TargetFps=1000000000)
        self.start_app()
        time.sleep(3.0)
        self.assertLess(self.stop_app_and_read_frame_rate(), 40.0)
        self.assertIn("TargetFps 1000000000 of the settings is outside 1-240", self.app.stderr())

        # A client name too long for one datagram is said clearly, not dropped silently every second
        self.write_settings(ClientName="n" * 70000)
        self.start_app()
        self.assertTrue(self.app.wait_for_stderr("No connect request sent: the client name is too long"),
                        self.app.stderr()[-4000:])
        self.app.stop()

        # A temporary file of a run killed while saving is removed at the next start
        self.write_settings()
        stale = self.settings_path + ".tmp-2147483000"
        with open(stale, "w", encoding="utf-8") as stream:
            stream.write('{"ClientName":"half')
        sim = self.start_sim()
        self.start_app()
        self.assertIsNotNone(sim.wait_for("clientConnected", timeout=15.0), self.app.stderr()[-4000:])
        self.assertFalse(os.path.exists(stale))

        # A tempo of 1e308 does not fit the message: the channel ends as for any value that does not fit
        mark = sim.mark()
        sim.command('send {"SongBpm":1e308,"SongGap":0,"PositionInSongInMillis":0,"MessageType":"PositionInSong"}')
        self.assertIsNotNone(sim.wait_for("clientDisconnected", timeout=5.0, since=mark), self.app.stderr()[-4000:])

    def test_a_mic_profile_rate_no_voice_detector_can_use_keeps_the_pitches_coming(self):
        environment = self.start_microphone()
        self.write_settings(MicProfile={"Name": DEVICE})
        sim = self.start_sim()
        self.start_app(env=environment)
        self.assertIsNotNone(sim.wait_for("clientConnected", timeout=15.0), self.app.stderr()[-4000:])
        sim.command("start")
        self.assertTrue(self.app.wait_for_stderr("Starting recording with '" + DEVICE + "'"), self.app.stderr())
        for rate in (1, 384000):
            # WHEN the game asks for a rate no pitch detection can use
            sim.command(f"micprofile GameMic 00FF00 0 5 0 {rate}")
            time.sleep(1.5)
            mark = sim.mark()
            # THEN the tone is still heard: pitch messages with its note go on, and the app says why
            heard = sim.wait_for_count("received", 10, lambda event: event.get("messageType") == "BeatPitchEvents"
                                       and '"MidiNote":69' in event["text"], timeout=5.0, since=mark)
            self.assertIsNotNone(heard, (rate, self.app.stderr()[-4000:]))
            self.assertIn(f"Cannot record '{DEVICE}' at {rate} Hz", self.app.stderr())


if __name__ == "__main__":
    unittest.main()

"""The app against a game whose network fails in the ways a packet filter shows: a message port that
drops every connection attempt, and a game that vanishes without closing the connection. Each
runs in a network namespace of its own, with nftables rules of its own."""

import time
import unittest

from hostile_e2e import HostileTestCase


class NetworkStallsTest(HostileTestCase):
    def test_a_message_port_that_drops_connection_attempts_holds_no_frame_and_discovery_goes_on(self):
        # GIVEN a game that answers discovery but whose message port drops every SYN
        self.write_settings()
        game = self.start_hostile_game("syn-drop")
        self.start_app()
        self.assertIsNotNone(game.wait_for("connectResponse", timeout=10.0), self.app.stderr()[-4000:])
        # WHEN the app keeps trying for a while
        time.sleep(10.0)
        # THEN the frames keep their rate, discovery goes on, and every failed connect is logged
        frame_rate = self.stop_app_and_read_frame_rate()
        print(f"\nframes per second while the message port dropped every connect: {frame_rate}", flush=True)
        self.assertGreater(frame_rate, 20.0)
        self.assertGreaterEqual(len(game.events("connectRequest")), 3, self.app.stderr()[-4000:])
        self.assertEqual(game.events("clientConnected"), [])
        self.assertIn("Could not open the message channel to the game", self.app.stderr())

    def test_a_game_that_vanishes_without_closing_the_connection_is_noticed_within_seconds(self):
        # GIVEN a connected game whose packets all vanish two seconds after the connect
        self.write_settings()
        game = self.start_hostile_game("vanish", "--after", "2")
        self.start_app()
        self.assertIsNotNone(game.wait_for("clientConnected", timeout=15.0), self.app.stderr()[-4000:])
        vanished = game.wait_for("vanished", timeout=10.0)
        self.assertIsNotNone(vanished, game.events())
        # THEN the app ends the channel within a few seconds and looks for the game again
        request = game.wait_for("connectRequest", lambda event: event["time"] > vanished["time"], timeout=15.0)
        self.assertIsNotNone(request, self.app.stderr()[-4000:])
        print(f"\nvanished game noticed after {request['time'] - vanished['time']:.1f} s", flush=True)
        self.assertLess(request["time"] - vanished["time"], 10.0)


if __name__ == "__main__":
    unittest.main()

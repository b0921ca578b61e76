"""Discovery and the connect handshake between the real app and the stand-in game: the request's
exact text, the connection, still-alive checks while idle, refused and foreign responses, and the
game closing the connection."""

import time
import unittest

from network_e2e import CLIENT_ID, CLIENT_NAME, STILL_ALIVE_TEXT, NetworkTestCase

REQUEST_TEXT = ('{"ProtocolVersion":4,"ClientName":"' + CLIENT_NAME + '","ClientId":"' + CLIENT_ID +
                '","$type":"ConnectRequestDto"}')


class NetworkDiscoveryTest(NetworkTestCase):
    def test_the_app_finds_the_game_connects_and_checks_every_second_and_a_half_that_it_is_alive(self):
        # GIVEN the game and the app on the same machine
        connected = self.connect()
        # THEN the app broadcast the request in its exact form and the game answered it
        request = self.sim.wait_for("connectRequest")
        self.assertEqual(request["text"], REQUEST_TEXT)
        self.assertIsNotNone(self.sim.wait_for("connectResponse"))
        self.assertTrue(self.app.wait_for_stderr("Client has sent ConnectRequest as broadcast. Request: " + REQUEST_TEXT))
        self.assertTrue(self.app.wait_for_stderr("Received connect response from server 127.0.0.1:" +
                                                 str(self.server_port) + " (127.0.0.1): '"))

        # AND while idle it sends a still-alive check about every 1.5 s on the channel, and no requests
        requests_before = len(self.sim.events("connectRequest"))
        checks = self.sim.wait_for_count("received", 4, lambda event: event["text"] == STILL_ALIVE_TEXT,
                                         timeout=10.0)
        self.assertIsNotNone(checks, self.received_texts())
        self.assertTrue(all(check["peer"] == connected["peer"] for check in checks))
        gaps = [later["time"] - earlier["time"] for earlier, later in zip(checks, checks[1:])]
        self.assertTrue(all(1.0 < gap < 2.5 for gap in gaps), gaps)
        self.assertEqual(len(self.sim.events("connectRequest")), requests_before)
        self.assertEqual(self.sim.events("clientDisconnected"), [])

        # AND ending the app while connected closes the channel and does not wait for its threads' pauses
        code, seconds = self.app.stop()
        self.app = None
        self.assertEqual(code, 0)
        self.assertLess(seconds, 5.0)
        closed = self.sim.wait_for("clientDisconnected")
        self.assertIsNotNone(closed)
        self.assertEqual(closed["reason"], "closed by the app")

    def assert_rejected_and_discovery_goes_on(self):
        # THEN the game sees request after request and never a channel
        requests = self.sim.wait_for_count("connectRequest", 4, timeout=10.0)
        self.assertIsNotNone(requests, self.app.stderr())
        self.assertGreaterEqual(len(self.sim.events("connectResponse")), 3)
        self.assertEqual(self.sim.events("clientConnected"), [])

    def test_a_refused_response_opens_no_channel_and_discovery_goes_on(self):
        self.start_sim("--error-message", "No more microphones")
        self.start_app()
        self.assert_rejected_and_discovery_goes_on()
        self.assertTrue(self.app.wait_for_stderr('"ErrorMessage":"No more microphones"'))

    def test_a_response_with_a_wrong_client_id_opens_no_channel_and_discovery_goes_on(self):
        self.start_sim("--client-id", "someone-else")
        self.start_app()
        self.assert_rejected_and_discovery_goes_on()
        self.assertTrue(self.app.wait_for_stderr('"ClientId":"someone-else"'))

    def test_when_the_game_closes_the_channel_the_app_notices_looks_again_and_reconnects(self):
        self.connect()
        # GIVEN the game stops answering and closes the channel
        self.sim.command("answer off")
        mark = self.sim.mark()
        closed_at = time.monotonic()
        self.sim.command("close")
        self.assertIsNotNone(self.sim.wait_for("clientDisconnected", since=mark))
        # THEN the app notices within two still-alive periods and broadcasts requests again
        request = self.sim.wait_for("connectRequest", since=mark, timeout=10.0)
        self.assertIsNotNone(request, self.app.stderr())
        self.assertLess(request["time"] - closed_at, 4.5)
        # a failed write says so; a close that resets the connection is reported by the reader as it is
        stderr = self.app.stderr()
        self.assertTrue("Failed to send pitch to server" in stderr or "The connection to 127.0.0.1:" in stderr, stderr)
        self.assertIsNotNone(self.sim.wait_for_count("connectRequest", 2, since=mark))
        self.assertEqual(self.sim.events("clientConnected", since=mark), [])
        # WHEN the game answers again THEN the app opens a new channel
        mark = self.sim.mark()
        self.sim.command("answer on")
        connected = self.sim.wait_for("clientConnected", since=mark, timeout=10.0)
        self.assertIsNotNone(connected, self.app.stderr())
        self.assertIsNotNone(self.sim.wait_for("received", lambda event: event["peer"] == connected["peer"],
                                               since=mark))


if __name__ == "__main__":
    unittest.main()

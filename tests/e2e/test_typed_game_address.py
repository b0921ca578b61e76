"""A network that drops broadcasts between devices: the game and the app in two namespaces joined
by a veth pair that carries no broadcast. Discovery alone never reaches the game; with the game's
address typed into the settings the app connects and streams the pitches it hears."""

import json
import os
import re
import shutil
import sys
import tempfile
import time
import unittest

from network_e2e import CLIENT_ID, CLIENT_NAME
from private_network import NamespacePair
from vocarix_app import RunningApp
from vocarix_game_sim import GameSim, free_udp_ports

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "melody"))
import vocarix_melody  # noqa: E402

BROADCAST_SENT = "Client has sent ConnectRequest as broadcast"


class TypedGameAddressTest(unittest.TestCase):
    def setUp(self):
        self.server_port, self.client_port = free_udp_ports(2)
        self.folder = tempfile.mkdtemp(prefix="vocarix-e2e-address-")
        self.sim = None
        self.app = None
        self.pulse = None
        self.network = NamespacePair()
        try:
            self.pulse = vocarix_melody.PrivatePulseAudio("VirtualMic")
        except RuntimeError as error:
            self.network.stop()
            self.skipTest(str(error))
        self.pulse.tone(440.0)

    def tearDown(self):
        if self.app is not None:
            self.app.stop()
        if self.sim is not None:
            self.sim.stop()
        if self.pulse is not None:
            self.pulse.stop()
        self.network.stop()
        shutil.rmtree(self.folder, ignore_errors=True)

    def start(self, game_address=None):
        settings = {"ClientName": CLIENT_NAME, "ClientId": CLIENT_ID, "UdpPortOnServer": self.server_port,
                    "UdpPortOnClient": self.client_port, "MicProfile": {"Name": "VirtualMic"}}
        if game_address is not None:
            settings["GameAddress"] = game_address
        settings_path = os.path.join(self.folder, "Settings.json")
        with open(settings_path, "w", encoding="utf-8") as stream:
            json.dump(settings, stream)
        self.sim = GameSim(["--udp-port", str(self.server_port), "--bind", NamespacePair.GAME_ADDRESS,
                            "--answer-any-address"], command_prefix=self.network.game.prefix())
        data_home = os.path.join(self.folder, "data")
        os.makedirs(data_home, exist_ok=True)
        self.app = RunningApp(["--settingsPath", settings_path], data_home=data_home,
                              env=self.pulse.client_environment(), command_prefix=self.network.app.prefix())

    def wait_for_broadcasts(self, count, timeout=15.0):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline and self.app.stderr().count(BROADCAST_SENT) < count:
            time.sleep(0.1)
        return self.app.stderr().count(BROADCAST_SENT)

    def test_without_the_game_address_broadcasts_never_reach_the_game(self):
        # GIVEN no game address; WHEN the app has broadcast four requests (the troubleshooting hint's count)
        self.start()
        self.assertGreaterEqual(self.wait_for_broadcasts(4), 4, self.app.stderr()[-3000:])
        # THEN none reached the game and no channel exists
        self.assertEqual(self.sim.events("connectRequest"), [])
        self.assertEqual(self.sim.events("clientConnected"), [])

    def test_with_the_game_address_the_app_connects_and_streams_pitches(self):
        # GIVEN the game's address typed into the settings
        self.start(NamespacePair.GAME_ADDRESS)
        # THEN the request reaches the game directly and the app connects from its own address
        connected = self.sim.wait_for("clientConnected", timeout=15.0)
        self.assertIsNotNone(connected, self.app.stderr()[-3000:])
        self.assertTrue(connected["peer"].startswith(NamespacePair.APP_ADDRESS + ":"), connected)
        requests = self.sim.events("connectRequest")
        self.assertTrue(requests and all(request["from"].startswith(NamespacePair.APP_ADDRESS + ":")
                                         for request in requests), requests)
        self.assertRegex(self.app.stderr(), re.escape("Client has sent ConnectRequest to the game address "
                                                      + NamespacePair.GAME_ADDRESS + " ("))
        # AND a song played by the game gets the pitches of the sung tone
        mark = self.sim.mark()
        self.sim.command("play 300 100 6000 1000")
        self.assertIsNotNone(self.sim.wait_for("scenarioFinished", since=mark, timeout=15.0))
        pitches = [event for event in self.sim.events("received", since=mark)
                   if event["messageType"] == "BeatPitchEvents"]
        self.assertGreater(len(pitches), 20, self.app.stderr()[-3000:])
        notes = [beat["MidiNote"] for event in pitches for beat in json.loads(event["text"])["BeatPitchEvents"]]
        self.assertGreater(notes.count(69), len(notes) // 2, notes)


if __name__ == "__main__":
    unittest.main()

"""A test case that runs the app against the stand-in game, each on its own free UDP ports."""

import json
import os
import tempfile
import unittest

from vocarix_app import RunningApp
from vocarix_game_sim import GameSim, free_udp_ports

CLIENT_NAME = "E2E Singer"
CLIENT_ID = "e2e-client-id"
STILL_ALIVE_TEXT = '{"MessageType":"StillAliveCheck","$type":"StillAliveCheckDto"}'


class NetworkTestCase(unittest.TestCase):
    def setUp(self):
        self.server_port, self.client_port = free_udp_ports(2)
        self.folder = tempfile.mkdtemp(prefix="vocarix-e2e-net-")
        self.settings_path = os.path.join(self.folder, "Settings.json")
        with open(self.settings_path, "w", encoding="utf-8") as stream:
            json.dump({"ClientName": CLIENT_NAME, "ClientId": CLIENT_ID, "UdpPortOnServer": self.server_port,
                       "UdpPortOnClient": self.client_port}, stream)
        self.sim = None
        self.app = None

    def tearDown(self):
        if self.app is not None:
            self.app.stop()
        if self.sim is not None:
            self.sim.stop()

    def start_sim(self, *args):
        self.sim = GameSim(["--udp-port", str(self.server_port), *args])
        return self.sim

    def start_app(self):
        data_home = os.path.join(self.folder, "data")
        os.makedirs(data_home, exist_ok=True)
        self.app = RunningApp(["--settingsPath", self.settings_path], data_home=data_home)
        return self.app

    def connect(self):
        """Starts the game and the app and waits until the app holds a message channel."""
        if self.sim is None:
            self.start_sim()
        self.start_app()
        connected = self.sim.wait_for("clientConnected", timeout=15.0)
        self.assertIsNotNone(connected, self.app.stderr())
        return connected

    def received_texts(self, since=0):
        return [event["text"] for event in self.sim.events("received", since=since)]

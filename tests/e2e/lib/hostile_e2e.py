"""A test case that runs the app and its peers (the stand-in game, tools/attack-game.py, a private
PulseAudio microphone) in a network namespace of the test's own."""

import json
import os
import re
import sys
import tempfile
import unittest

from hostile_game import HostileGame
from network_e2e import CLIENT_ID, CLIENT_NAME
from private_network import PrivateNetwork
from vocarix_app import RunningApp
from vocarix_game_sim import GameSim, free_udp_ports

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tools", "melody"))
import vocarix_melody  # noqa: E402

DEVICE = "VirtualMic"
FRAME_RATE = re.compile(r"Ran \d+ frames in [\d.]+ s \(([\d.]+) frames per second\)")


def read_bytes(path):
    with open(path, "rb") as stream:
        return stream.read()


class HostileTestCase(unittest.TestCase):
    """The app, its settings and its peers in a private network namespace; tearDown ends them all."""

    def setUp(self):
        if os.environ.get("VOCARIX_ISOLATED_NET") != "1":
            self.skipTest("needs an isolated network namespace (tools/in-isolated-net.sh)")
        self.network = PrivateNetwork()
        self.server_port, self.client_port = free_udp_ports(2)
        self.folder = tempfile.mkdtemp(prefix="vocarix-e2e-hostile-")
        self.settings_path = os.path.join(self.folder, "Settings.json")
        self.peers = []
        self.app = None
        self.pulse = None

    def tearDown(self):
        if self.app is not None:
            self.app.stop()
        for peer in self.peers:
            peer.stop()
        if self.pulse is not None:
            self.pulse.stop()
        self.network.stop()

    def write_settings(self, **members):
        settings = {"ClientName": CLIENT_NAME, "ClientId": CLIENT_ID, "UdpPortOnServer": self.server_port,
                    "UdpPortOnClient": self.client_port}
        settings.update(members)
        with open(self.settings_path, "w", encoding="utf-8") as stream:
            json.dump(settings, stream)

    def start_app(self, args=None, data_home=None, env=None):
        if data_home is None:
            data_home = os.path.join(self.folder, "data")
            os.makedirs(data_home, exist_ok=True)
        self.app = RunningApp(["--settingsPath", self.settings_path] if args is None else args, data_home=data_home,
                              env=env, command_prefix=self.network.prefix())
        return self.app

    def start_sim(self, *args, udp_port=None):
        port = self.server_port if udp_port is None else udp_port
        sim = GameSim(["--udp-port", str(port), *args], command_prefix=self.network.prefix())
        self.peers.append(sim)
        return sim

    def start_hostile_game(self, mode, *args):
        game = HostileGame(mode, ["--udp-port", str(self.server_port), *args], command_prefix=self.network.prefix())
        self.peers.append(game)
        return game

    def start_microphone(self):
        try:
            self.pulse = vocarix_melody.PrivatePulseAudio(DEVICE)
        except RuntimeError as error:
            self.skipTest(str(error))
        self.pulse.tone(440.0)
        return self.pulse.client_environment()

    def stop_app_and_read_frame_rate(self):
        code, _ = self.app.stop()
        self.assertEqual(code, 0, self.app.stderr()[-4000:])
        log = b"".join(read_bytes(path) for path in self.app.log_files()).decode("utf-8", "replace")
        rate = FRAME_RATE.search(log)
        self.assertIsNotNone(rate, log[-2000:])
        return float(rate.group(1))

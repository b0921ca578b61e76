"""A network namespace of a test's own, for tests that change the packet filter."""

import subprocess


class PrivateNetwork:
    """A fresh network namespace (inside the isolated one of the test run) with only loopback and
    the broadcast route; prefix() runs a command in it, nft() changes its packet filter. The rules
    end with the namespace, whatever the test does. stop() ends exactly the holder it started."""

    def __init__(self):
        self.holder = subprocess.Popen(
            ["unshare", "--net", "--", "sh", "-c",
             "ip link set lo up && ip route add broadcast 255.255.255.255 dev lo table local scope link"
             " && echo ready && exec sleep 100000"],
            stdout=subprocess.PIPE, stdin=subprocess.DEVNULL)
        if self.holder.stdout.readline().strip() != b"ready":
            self.stop()
            raise RuntimeError("could not set up a private network namespace")

    def prefix(self):
        return ["nsenter", f"--net=/proc/{self.holder.pid}/ns/net", "--"]

    def nft(self, *arguments):
        subprocess.run([*self.prefix(), "nft", *arguments], check=True, capture_output=True)

    def stop(self):
        if self.holder.poll() is None:
            self.holder.kill()
            self.holder.wait()
        self.holder.stdout.close()


class NamespacePair:
    """Two private network namespaces joined by a veth pair, as the game's computer and the singer's
    device on one network segment: game at GAME_ADDRESS, app at APP_ADDRESS. No route carries a
    broadcast between them (each namespace's broadcasts stay on its own loopback) and the game's side
    drops every broadcast that arrives anyway, as a network with client isolation does. Only these
    addresses exist; nothing leaves the machine."""

    GAME_ADDRESS = "10.77.0.1"
    APP_ADDRESS = "10.77.0.2"

    def __init__(self):
        self.game = PrivateNetwork()
        self.app = None
        try:
            self.app = PrivateNetwork()
            subprocess.run(["ip", "link", "add", "vx-game", "type", "veth", "peer", "name", "vx-app"], check=True,
                           capture_output=True)
            for network, device, address in ((self.game, "vx-game", self.GAME_ADDRESS),
                                             (self.app, "vx-app", self.APP_ADDRESS)):
                subprocess.run(["ip", "link", "set", device, "netns", str(network.holder.pid)], check=True,
                               capture_output=True)
                subprocess.run([*network.prefix(), "ip", "addr", "add", address + "/24", "dev", device], check=True,
                               capture_output=True)
                subprocess.run([*network.prefix(), "ip", "link", "set", device, "up"], check=True, capture_output=True)
            self.game.nft("add", "table", "inet", "isolation")
            self.game.nft("add", "chain", "inet", "isolation", "input",
                          "{ type filter hook input priority 0 ; policy accept ; }")
            self.game.nft("add", "rule", "inet", "isolation", "input", "meta", "pkttype", "broadcast", "drop")
        except Exception:
            self.stop()
            raise

    def stop(self):
        # The veth pair ends with the namespaces that hold its ends.
        for network in (self.app, self.game):
            if network is not None:
                network.stop()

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

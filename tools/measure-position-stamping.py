#!/usr/bin/env python3
"""Measures how steadily the app's song estimate follows the game: the stand-in game plays a song
and sends its true position every INTERVAL ms; the app logs, for each position message, the received
position it bases its estimate on together with the wall-clock time it stamped on it. Each such pair
implies a song start (stamp minus position); with a perfect stamp that start never moves, so its
spread is the spread of the estimate against the game's true position.

    tools/in-isolated-net.sh tools/measure-position-stamping.py [SECONDS] [INTERVAL_MS]

VOCARIX_BIN_DIR chooses the build (default build/bin)."""

import json
import os
import re
import statistics
import sys
import tempfile
import time

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e", "lib"))

from vocarix_app import RunningApp  # noqa: E402
from vocarix_game_sim import GameSim, free_udp_ports  # noqa: E402

BEST = re.compile(r"new best position in song (\{[^}]*\})")


def main():
    seconds = float(sys.argv[1]) if len(sys.argv) > 1 else 60.0
    interval = int(sys.argv[2]) if len(sys.argv) > 2 else 100
    if os.environ.get("VOCARIX_ISOLATED_NET") != "1":
        sys.exit("run inside tools/in-isolated-net.sh")
    os.environ.setdefault("QT_QPA_PLATFORM", "offscreen")
    server_port, client_port = free_udp_ports(2)
    folder = tempfile.mkdtemp(prefix="vocarix-stamping-")
    settings_path = os.path.join(folder, "Settings.json")
    with open(settings_path, "w", encoding="utf-8") as stream:
        json.dump({"ClientName": "Stamping", "ClientId": "stamping-client", "UdpPortOnServer": server_port,
                   "UdpPortOnClient": client_port}, stream)
    sim = GameSim(["--udp-port", str(server_port)])
    app = RunningApp(["--settingsPath", settings_path], data_home=folder)
    try:
        if sim.wait_for("clientConnected", timeout=20.0) is None:
            sys.exit("the app did not connect")
        time.sleep(1.0)
        sim.command(f"play 120 2000 {int(seconds * 1000)} {interval}")
        sim.wait_for("scenarioFinished", timeout=seconds + 10)
    finally:
        app.stop()
        sim.stop()
    starts = {}
    for match in BEST.finditer(app.stderr()):
        best = json.loads(match.group(1))
        position = best["ReceivedPositionInSongInMillis"]
        starts[position] = best["UnixTimeInMillisWhenReceivedPositionInSong"] - position
    values = sorted(starts.values())
    if len(values) < 10:
        sys.exit("too few positions logged")
    centre = statistics.median(values)
    deviations = sorted(value - centre for value in values)
    p5, p95 = deviations[len(deviations) // 20], deviations[len(deviations) * 19 // 20]
    print(f"{len(values)} estimate bases; implied song start relative to its median: "
          f"stdev {statistics.pstdev(values):.1f} ms, 5-95 % range {p5:.1f} .. {p95:.1f} ms "
          f"({p95 - p5:.1f} ms), min..max {deviations[0]:.1f} .. {deviations[-1]:.1f} ms")


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Soak run: the real app streams to the stand-in game for MINUTES, the game starting a song (and
with it the recording) every 30 s and stopping it at the song's end, while a private PulseAudio
microphone hears a tone. Every 10 s it prints the app's resident memory, threads, open file
descriptors and CPU use, and the pitch messages the game received; at the end a summary.

Run through tools/soak.sh MINUTES (inside an isolated network namespace)."""

import json
import os
import statistics
import sys
import tempfile
import time

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
sys.path.insert(0, os.path.join(ROOT, "tests", "e2e", "lib"))
sys.path.insert(0, os.path.join(ROOT, "tools", "melody"))

from vocarix_app import RunningApp  # noqa: E402
from vocarix_game_sim import GameSim, free_udp_ports  # noqa: E402
import vocarix_melody  # noqa: E402

SAMPLE_PERIOD_IN_SECONDS = 10
SONG_PERIOD_IN_SECONDS = 30
CLOCK_TICKS = os.sysconf("SC_CLK_TCK")


def process_figures(pid):
    with open(f"/proc/{pid}/status", encoding="utf-8") as stream:
        status = dict(line.split(":", 1) for line in stream if ":" in line)
    with open(f"/proc/{pid}/stat", encoding="utf-8") as stream:
        fields = stream.read().rsplit(")", 1)[1].split()
    return {
        "rssKiB": int(status["VmRSS"].split()[0]),
        "threads": int(status["Threads"]),
        "fds": len(os.listdir(f"/proc/{pid}/fd")),
        "cpuSeconds": (int(fields[11]) + int(fields[12])) / CLOCK_TICKS,
    }


def main():
    minutes = float(sys.argv[1]) if len(sys.argv) > 1 else 10.0
    if os.environ.get("VOCARIX_ISOLATED_NET") != "1":
        sys.exit("soak: run through tools/soak.sh (it needs an isolated network namespace)")
    pulse = vocarix_melody.PrivatePulseAudio("VirtualMic")
    pulse.tone(440.0)
    server_port, client_port = free_udp_ports(2)
    folder = tempfile.mkdtemp(prefix="vocarix-soak-")
    settings_path = os.path.join(folder, "Settings.json")
    with open(settings_path, "w", encoding="utf-8") as stream:
        json.dump({"ClientName": "Soak Singer", "ClientId": "soak-client", "UdpPortOnServer": server_port,
                   "UdpPortOnClient": client_port, "MicProfile": {"Name": "VirtualMic"}}, stream)
    sim = GameSim(["--udp-port", str(server_port)])
    data_home = os.path.join(folder, "data")
    os.makedirs(data_home)
    app = RunningApp(["--settingsPath", settings_path], data_home=data_home, env=pulse.client_environment())
    rows = []
    try:
        if sim.wait_for("clientConnected", timeout=20.0) is None:
            sys.exit("soak: the app did not connect:\n" + app.stderr()[-3000:])
        start = time.monotonic()
        end = start + minutes * 60
        next_song = start
        next_sample = start + SAMPLE_PERIOD_IN_SECONDS
        previous = process_figures(app.process.pid)
        previous_time = start
        mark = sim.mark()
        print("minute  rss_MiB  threads  fds  cpu_%  pitch_msgs  connects", flush=True)
        while time.monotonic() < end:
            now = time.monotonic()
            if now >= next_song:
                sim.command(f"play 120 2000 {(SONG_PERIOD_IN_SECONDS - 1) * 1000} 1000")
                next_song += SONG_PERIOD_IN_SECONDS
            if now >= next_sample:
                if app.process.poll() is not None:
                    sys.exit(f"soak: the app ended with {app.process.returncode}:\n" + app.stderr()[-3000:])
                figures = process_figures(app.process.pid)
                cpu = 100.0 * (figures["cpuSeconds"] - previous["cpuSeconds"]) / (now - previous_time)
                events = sim.events(since=mark)
                mark += len(events)
                pitches = sum(1 for event in events if event["event"] == "received"
                              and event.get("messageType") == "BeatPitchEvents")
                connects = sum(1 for event in events if event["event"] == "clientConnected")
                row = {**figures, "cpu": cpu, "pitches": pitches, "connects": connects, "minute": (now - start) / 60}
                rows.append(row)
                print(f"{row['minute']:6.1f}  {figures['rssKiB'] / 1024:7.1f}  {figures['threads']:7d}  "
                      f"{figures['fds']:3d}  {cpu:5.1f}  {pitches:10d}  {connects:8d}", flush=True)
                previous, previous_time = figures, now
                next_sample += SAMPLE_PERIOD_IN_SECONDS
            time.sleep(0.2)
    finally:
        code, _ = app.stop()
        sim.stop()
        pulse.stop()
    if rows:
        rss = [row["rssKiB"] / 1024 for row in rows]
        print(f"\nsummary over {rows[-1]['minute']:.1f} min: RSS first {rss[0]:.1f} MiB, last {rss[-1]:.1f}, "
              f"max {max(rss):.1f}; threads {min(r['threads'] for r in rows)}-{max(r['threads'] for r in rows)}; "
              f"fds {min(r['fds'] for r in rows)}-{max(r['fds'] for r in rows)}; "
              f"CPU mean {statistics.mean(r['cpu'] for r in rows):.1f} %, max {max(r['cpu'] for r in rows):.1f} %; "
              f"pitch messages {sum(r['pitches'] for r in rows)}; reconnects {sum(r['connects'] for r in rows)}; "
              f"exit code {code}", flush=True)


if __name__ == "__main__":
    main()

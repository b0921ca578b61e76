#!/usr/bin/env bash
# The companion app as the game's microphone, on this machine: a private PulseAudio server with a
# virtual microphone, the stand-in game playing a song, the app recording the virtual microphone
# while a sung version of the song is fed into it, and the game's running score. Everything runs in
# an isolated network namespace (the app broadcasts to find the game).
#   usage: tools/demo.sh [--melody FILE] [--offscreen] [--delay MS] [--bin-dir DIR]
# Build first (tools/build.sh); the binaries are taken from build/bin unless VOCARIX_BIN_DIR says otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/session-env.sh
exec tools/in-isolated-net.sh python3 tools/melody/vocarix_demo.py "$@"

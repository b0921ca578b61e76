#!/usr/bin/env bash
# Screenshots of the main screen in every state and at the window sizes it is made for, from the real
# app in a private X server against the stand-in game, with a private PulseAudio microphone, all
# inside an isolated network namespace. Usage: tools/main-screen-screenshots.sh [OUTPUT_DIR]
# (default build/main-screen-screenshots) [PART...] (parts of the script by name; default all).
# Build first (bash tools/build.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
[[ -x build/bin/vocarix-companion && -x build/bin/vocarix-game-sim ]] || { echo "build first: bash tools/build.sh" >&2; exit 1; }
export VOCARIX_BIN_DIR=$PWD/build/bin PYTHONDONTWRITEBYTECODE=1
exec tools/in-isolated-net.sh python3 tools/screenshots/main_screen_screenshots.py "${1:-build/main-screen-screenshots}" "${@:2}"

#!/usr/bin/env bash
# Soak run of the real app against the stand-in game (not part of the test command): streams for
# MINUTES (default 10) with the song and the recording starting every 30 s, and prints the app's
# RSS, threads, file descriptors and CPU every 10 s, then a summary. Needs a build (tools/build.sh).
#   usage: tools/soak.sh [MINUTES]
set -euo pipefail
cd "$(dirname "$0")/.."
export VOCARIX_BIN_DIR=${VOCARIX_BIN_DIR:-$PWD/build/bin} QT_QPA_PLATFORM=offscreen PYTHONDONTWRITEBYTECODE=1
exec tools/in-isolated-net.sh python3 tools/soak.py "${1:-10}"

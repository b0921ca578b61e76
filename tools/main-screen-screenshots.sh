#!/usr/bin/env bash
# Screenshots of the main screen in every state and at the window sizes it is made for, from the real
# app in a private X server against the stand-in game, with a private PulseAudio microphone, all
# inside an isolated network namespace. Usage: tools/main-screen-screenshots.sh [OUTPUT_DIR]
# (default build/main-screen-screenshots) [PART...] (parts of the script by name; default all).
# Build first (bash tools/build.sh).
#   tools/main-screen-screenshots.sh --docs  refreshes the README's pictures in docs/screenshots; the
#   menu shows the commit, so they are made only from a tree without uncommitted changes, after a
#   build of exactly that commit.
set -euo pipefail
cd "$(dirname "$0")/.."
[[ -x build/bin/vocarix-companion && -x build/bin/vocarix-game-sim ]] || { echo "build first: bash tools/build.sh" >&2; exit 1; }
export VOCARIX_BIN_DIR=$PWD/build/bin PYTHONDONTWRITEBYTECODE=1
if [[ ${1:-} == --docs ]]; then
  if [[ -n $(git status --porcelain --untracked-files=no) ]]; then
    echo "commit first: the pictures would show a commit marked dirty" >&2
    exit 1
  fi
  cmake --build build --target vocarix-companion vocarix-game-sim >/dev/null
  shots=$(mktemp -d)
  trap 'rm -rf "$shots"' EXIT
  tools/in-isolated-net.sh python3 tools/screenshots/main_screen_screenshots.py "$shots" connection_and_views network_panel
  cp "$shots/07-recording.png" docs/screenshots/recording.png
  cp "$shots/08-songs.png" docs/screenshots/songs.png
  cp "$shots/18-game-address-malformed.png" docs/screenshots/network-panel.png
  echo "docs/screenshots refreshed"
  exit 0
fi
exec tools/in-isolated-net.sh python3 tools/screenshots/main_screen_screenshots.py "${1:-build/main-screen-screenshots}" "${@:2}"

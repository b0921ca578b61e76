#!/usr/bin/env bash
# Screenshots of the control gallery in a private X server (Xvfb): a phone-sized window, a phone
# with 3x density (1080x1920 device pixels) and a desktop-sized window, each plain and with every
# pop-up. Usage: tools/gallery-screenshots.sh [OUTPUT_DIR] (default build/gallery-screenshots).
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build/gallery-screenshots}
mkdir -p "$out"
gallery=build/bin/vocarix-ui-gallery
[[ -x $gallery ]] || { echo "build first: bash tools/build.sh" >&2; exit 1; }

shoot() {  # NAME SCREEN SCALE SIZE [SHOW]
  local name=$1 screen=$2 scale=$3 size=$4 show=${5:-}
  local args=(--size "$size" --screenshot "$out/$name.png")
  [[ -n $show ]] && args+=(--show "$show")
  QT_QPA_PLATFORM=xcb QT_SCALE_FACTOR=$scale \
    xvfb-run -a -s "-screen 0 ${screen}x24" "$gallery" "${args[@]}" >/dev/null
  echo "$out/$name.png"
}

for show in "" message textInput pathInput contextMenu tooltip; do
  suffix=${show:+-$show}
  shoot "phone-360x640$suffix" 360x640 1 360x640 "$show"
  shoot "phone-1080x1920$suffix" 1080x1920 3 360x640 "$show"
done
shoot desktop-1080x1920 1080x1920 1 1080x1920

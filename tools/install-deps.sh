#!/usr/bin/env bash
# Installs every Debian package that building, testing and running Vocarix Companion needs.
# Idempotent: when everything is present it only checks and returns within a second or two.
# Runs apt-get as root (as on the development and CI machines); prefix with sudo elsewhere.
set -euo pipefail

packages=(
  # build
  cmake ninja-build g++ pkg-config clang-format
  # the libFuzzer targets: clang with its fuzzer and sanitizer runtimes
  clang libclang-rt-14-dev
  # Qt 6: widgets, run-time layout loading, multimedia, tests
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools qt6-multimedia-dev
  libqt6opengl6-dev libgl-dev libglx-dev libxkbcommon-dev
  # Qt Multimedia's GStreamer backend talks to PulseAudio through these
  gstreamer1.0-pulseaudio gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  # libraries of core
  libspdlog-dev libfmt-dev nlohmann-json3-dev libasio-dev
  # song files, packaged files, XML in core: encodings and charset detection, MD5, zip archives, XML trees
  libicu-dev libssl-dev libzip-dev libpugixml-dev
  # tests and benchmarks
  googletest libgtest-dev libgmock-dev libbenchmark-dev libaubio-dev libcpp-httplib-dev
  # end-to-end tests and the demo: private PulseAudio server, isolated network, tone generation
  pulseaudio pulseaudio-utils sox iproute2 util-linux python3
  # the desktop installation and its Debian package: icons rendered from SVG, package dependencies
  # found by dpkg-shlibdeps (cpack picks the files to ask it about with `file`), the desktop entry
  # and AppStream metainfo validated by the tests
  librsvg2-bin dpkg-dev file desktop-file-utils appstream
  # the icon font of the screen controls (font and codepoint map)
  fonts-material-design-icons-iconfont
  # screenshots of the control gallery in a real X server
  xvfb
  # the screen-sleep inhibitor's test: a private D-Bus session bus
  dbus-daemon
  # the accuracy corpus of real timbres (bench/timbre_accuracy_report): MIDI rendered with General MIDI voices
  fluidsynth fluid-soundfont-gm
  # end-to-end tests of a game that drops packets: a packet filter inside the test's own network namespace
  nftables
  # the main screen's end-to-end test and screenshots: real input events in a private X server
  xdotool
  # readable screenshots offscreen
  fonts-dejavu-core
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [[ ${#missing[@]} -eq 0 ]]; then
  echo "install-deps: all ${#packages[@]} packages present"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
if [[ $(id -u) -ne 0 ]]; then SUDO=sudo; else SUDO=; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"

#!/usr/bin/env bash
# Installs the packages, builds everything and runs every test. All tests run inside a fresh
# network namespace (tools/in-isolated-net.sh): some open sockets and broadcast.
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh
tools/in-isolated-net.sh ctest --test-dir build --output-on-failure --timeout 600 -j"$(nproc)"

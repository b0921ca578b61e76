#!/usr/bin/env bash
# Builds the app and starts it; arguments go to the app (for example --settingsPath FILE).
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/build.sh
exec build/bin/vocarix-companion "$@"

#!/usr/bin/env bash
# Builds the app and starts it; arguments go to the app (for example --settingsPath FILE).
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/session-env.sh
bash tools/build.sh
exec build/bin/vocarix-companion "$@"

#!/usr/bin/env bash
# Builds the app and the stand-in game and runs both inside one isolated network namespace, so
# that they find each other on loopback and no broadcast leaves the machine. The stand-in game runs
# in the foreground: type its commands ("help" lists them); "quit" or Ctrl-C ends both.
#   usage: tools/run-app-with-game-sim.sh [GAME-SIM OPTIONS...]
#   VOCARIX_SKIP_BUILD=1 skips the build; VOCARIX_APP_ARGS passes options to the app.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/session-env.sh
if [[ ${VOCARIX_SKIP_BUILD:-} != 1 ]]; then
  bash tools/build.sh
fi
exec tools/in-isolated-net.sh bash -c '
  build/bin/vocarix-companion ${VOCARIX_APP_ARGS:-} &
  app=$!
  trap "kill $app 2>/dev/null; wait $app 2>/dev/null" EXIT
  build/bin/vocarix-game-sim "$@"' run-app-with-game-sim "$@"

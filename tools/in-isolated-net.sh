#!/usr/bin/env bash
# Runs a command in a fresh network namespace that has only the loopback interface, with a route
# that delivers UDP broadcasts (255.255.255.255) back onto loopback. The app's discovery broadcasts;
# inside this namespace no packet can leave the machine. Root uses a plain network namespace;
# other users get one inside a user namespace.
#   usage: tools/in-isolated-net.sh COMMAND [ARGS...]
set -euo pipefail
if [[ $# -eq 0 ]]; then echo "usage: $0 COMMAND [ARGS...]" >&2; exit 2; fi
if [[ ${VOCARIX_ISOLATED_NET:-} == 1 ]]; then exec "$@"; fi
if [[ $(id -u) -eq 0 ]]; then unshare_args=(--net); else unshare_args=(--net --map-root-user); fi
exec unshare "${unshare_args[@]}" -- bash -c '
  set -e
  ip link set lo up
  ip route add broadcast 255.255.255.255 dev lo table local scope link 2>/dev/null || true
  export VOCARIX_ISOLATED_NET=1
  exec "$@"' in-isolated-net "$@"

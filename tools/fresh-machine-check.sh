#!/usr/bin/env bash
# Checks that the README's two commands work on a fresh minimal Debian 12 system, where nothing but
# what tools/install-deps.sh installs is present:
#   1. makes a minimal Debian 12 root with mmdebstrap (installed first when missing),
#   2. clones the current commit into it,
#   3. runs the README's test command there (as CI does, with CI=true),
#   4. runs the README's run command there for a few seconds, offscreen, inside a fresh network
#      namespace, and checks that the app ran and ended cleanly,
#   5. builds the Debian package there, installs it with apt into a second fresh root and starts
#      the app from its desktop entry.
# It says which step failed. It takes a while (a full build and test run), so it is not part of the
# test command: run it after any change to dependencies or build scripts.
#   usage: tools/fresh-machine-check.sh [--keep] [--skip-tests] [ROOT_DIR]
#     --keep         keep the root afterwards (default: removed when the check passes)
#     --skip-tests   only install, build and run the app (step 3 runs tools/build.sh instead)
#     ROOT_DIR       where to make the root (default: a new folder under /var/tmp)
#   VOCARIX_FRESH_MIRROR   the Debian mirror for mmdebstrap (default: its own default)
set -euo pipefail
cd "$(dirname "$0")/.."
repo=$(pwd)

keep=false
skip_tests=false
root=""
for arg in "$@"; do
  case $arg in
    --keep) keep=true ;;
    --skip-tests) skip_tests=true ;;
    -*) echo "unknown option $arg" >&2; exit 2 ;;
    *) root=$arg ;;
  esac
done

if [[ $(id -u) -ne 0 ]]; then
  echo "fresh-machine-check: needs root (mmdebstrap, chroot and mounts)" >&2
  exit 2
fi

step=""
fail() {
  echo
  echo "fresh-machine-check: FAILED at step: $step" >&2
  [[ -n $root ]] && echo "fresh-machine-check: the roots are kept in $root(-package) for a look" >&2
  exit 1
}
begin() {
  step=$1
  echo
  echo "=== fresh-machine-check: $step ($(date +%H:%M:%S))"
}

commit=$(git rev-parse HEAD)
if [[ -n $(git status --porcelain --untracked-files=no) ]]; then
  echo "fresh-machine-check: note: uncommitted changes are not part of the check (commit $commit)"
fi

# mmdebstrap leaves /etc/hosts out; every installed Debian system has one (the installer writes it),
# and without it "localhost" does not resolve. Write the installer's lines.
write_hosts_file() {
  [[ -e $1/etc/hosts ]] || printf '127.0.0.1\tlocalhost\n::1\t\tlocalhost ip6-localhost ip6-loopback\n' >"$1/etc/hosts"
}

begin "install mmdebstrap"
if ! command -v mmdebstrap >/dev/null; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q && apt-get install -y -q --no-install-recommends mmdebstrap || fail
fi

begin "make a minimal Debian 12 root"
[[ -z $root ]] && root=$(mktemp -d /var/tmp/vocarix-fresh-root.XXXXXX)
if [[ -e $root && -n $(ls -A "$root") ]]; then
  echo "fresh-machine-check: $root is not empty" >&2
  fail
fi
mirror=()
[[ -n ${VOCARIX_FRESH_MIRROR:-} ]] && mirror=("$VOCARIX_FRESH_MIRROR")
mmdebstrap --variant=minbase --include=git,ca-certificates bookworm "$root" "${mirror[@]}" || fail
write_hosts_file "$root"

begin "clone commit $commit into the root"
git clone -q --no-local "$repo" "$root/root/vocarix" || fail
git -C "$root/root/vocarix" checkout -q "$commit" || fail

# Runs a command as root inside a fresh root (the first argument), with a clean environment (no
# variable of this machine leaks in) and the kernel file systems mounted in a private mount namespace
# that ends with the command.
in_given_root() {
  unshare --mount --fork -- bash -c '
    set -e
    root=$1; shift
    mount --make-rprivate /
    mount -t proc proc "$root/proc"
    mount --rbind /sys "$root/sys"
    mount --rbind /dev "$root/dev"
    cp -L /etc/resolv.conf "$root/etc/resolv.conf"
    exec chroot "$root" /usr/bin/env -i HOME=/root TERM=dumb CI=true \
      PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin "$@"' fresh-root "$@"
}
in_root() { in_given_root "$root" "$@"; }

if $skip_tests; then
  begin "the build (tools/build.sh) in the fresh root"
  in_root bash -c 'cd /root/vocarix && bash tools/build.sh' || fail
else
  begin "the README's test command (bash tools/run-tests.sh) in the fresh root"
  in_root bash -c 'cd /root/vocarix && time bash tools/run-tests.sh' || fail
fi

begin "the README's run command (bash tools/run-app.sh) offscreen in a network namespace"
# The app ends cleanly on SIGTERM (exit code 0, settings saved); timeout --preserve-status passes
# that exit code on.
in_root bash -c '
  set -e
  cd /root/vocarix
  export QT_QPA_PLATFORM=offscreen XDG_DATA_HOME=/tmp/fresh-app-data
  rm -rf "$XDG_DATA_HOME"
  status=0
  timeout --preserve-status -s TERM 15 tools/in-isolated-net.sh bash tools/run-app.sh >/tmp/fresh-app.out 2>&1 || status=$?
  cat /tmp/fresh-app.out | tail -n 40
  data=$XDG_DATA_HOME/Vocarix/VocarixCompanion
  if [[ $status -ne 0 ]]; then echo "the app ended with exit code $status"; exit 1; fi
  if [[ ! -s $data/Settings.json ]]; then echo "the app wrote no $data/Settings.json"; exit 1; fi
  if ! ls "$data"/Logs/VocarixCompanion*.log >/dev/null 2>&1; then echo "the app wrote no log file"; exit 1; fi
  if ! grep -q "frames per second" /tmp/fresh-app.out; then echo "the app did not run its frame loop"; exit 1; fi
  echo "the app ran for 15 s and ended cleanly; its settings and log file were written"
' || fail

begin "the Debian package: apt install ./vocarix-companion_*.deb into a second fresh root"
in_root bash -c 'cd /root/vocarix && rm -rf /root/deb && cpack -G DEB -B /root/deb --config build/CPackConfig.cmake >/dev/null' || fail
deb=$(ls "$root"/root/deb/vocarix-companion_*.deb) || fail
package_root=$root-package
mmdebstrap --variant=minbase bookworm "$package_root" "${mirror[@]}" || fail
write_hosts_file "$package_root"
cp "$deb" "$package_root/tmp/"
in_given_root "$package_root" bash -c '
  set -e
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q >/dev/null
  apt-get install -y -q /tmp/vocarix-companion_*.deb >/tmp/apt.out 2>&1 || { tail -n 30 /tmp/apt.out; exit 1; }
  entry=/usr/share/applications/org.vocarix.Companion.desktop
  [[ -f $entry ]] || { echo "no menu entry $entry"; exit 1; }
  command=$(sed -n "s/^Exec=//p" "$entry")
  echo "menu entry $entry starts: $command"
  export QT_QPA_PLATFORM=offscreen XDG_DATA_HOME=/tmp/package-app-data
  status=0
  timeout --preserve-status -s TERM 8 unshare --net $command >/tmp/package-app.out 2>&1 || status=$?
  tail -n 5 /tmp/package-app.out
  [[ $status -eq 0 ]] || { echo "the installed app ended with exit code $status"; exit 1; }
  [[ -s $XDG_DATA_HOME/Vocarix/VocarixCompanion/Settings.json ]] || { echo "the installed app wrote no settings"; exit 1; }
  echo "the installed app started from its menu entry and ended cleanly"
' || fail

echo
echo "fresh-machine-check: PASSED for commit $commit"
if $keep; then
  echo "fresh-machine-check: the roots are kept in $root and $package_root"
else
  rm -rf --one-file-system "$root" "$package_root"
fi

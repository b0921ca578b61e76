# Sourced by the project's scripts. A desktop session gives every process a private runtime folder
# (XDG_RUNTIME_DIR); a bare root shell, a container or a CI job does not, and Qt then warns at every
# start. Use the session's folder when there is one, else a private folder of our own.
if [[ -z ${XDG_RUNTIME_DIR:-} ]]; then
  if [[ -d /run/user/$(id -u) && -O /run/user/$(id -u) ]]; then
    export XDG_RUNTIME_DIR=/run/user/$(id -u)
  else
    export XDG_RUNTIME_DIR=/tmp/vocarix-runtime-$(id -u)
    install -d -m 0700 "$XDG_RUNTIME_DIR"
  fi
fi

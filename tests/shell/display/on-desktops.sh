#!/usr/bin/env bash
# Succeeds when the window of each caption is on the desktop given (the
# window manager's number, from 0); otherwise says where it is.
#   on-desktops.sh CAPTION DESKTOP [CAPTION DESKTOP ...]
set -euo pipefail
status=0
while [ $# -ge 2 ]; do
  window=$(xdotool search --limit 1 --name "^$1\$")
  desktop=$(xdotool get_desktop_for_window "$window")
  if [ "$desktop" != "$2" ]; then
    echo "\"$1\" is on desktop $desktop, not on $2" >&2
    status=1
  fi
  shift 2
done
exit $status

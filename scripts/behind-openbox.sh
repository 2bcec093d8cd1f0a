#!/usr/bin/env bash
# Runs COMMAND on the current display behind openbox, configured by CONFIG
# (its rc.xml), once openbox is ready, and ends openbox after it; ends with
# the command's status:
#   scripts/behind-openbox.sh CONFIG COMMAND [ARG...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/own-processes.sh"
source "$root/scripts/window-manager.sh"
config=$1
shift
log=$(mktemp)
wm=
cleanup() {
  if [ -n "$wm" ]; then signal_own TERM "$wm" || true; fi
  rm -f "$log"
}
trap cleanup EXIT
start_window_manager "$log" "${LIMIT:-120}" openbox --config-file "$config"
status=0
"$@" || status=$?
exit "$status"

#!/usr/bin/env bash
# Types the keys into the program's window of the caption while the
# program is held (SIGSTOP), so that it reads them all at once, late, as a
# busy program does: what the first key does (closing a window) is not done
# yet when the others come. BIN is the folder of the program and its
# tools. The display tests' inputs run it, in "run".
#   keys-at-once.sh BIN CAPTION KEY [KEY ...]
set -euo pipefail
bin=$1
window=$(xdotool search --sync --onlyvisible --limit 1 --name "^$2\$")
shift 2
# Held once it has handled all that came before.
"$bin/ping-window" "$window"
program=$(xdotool getwindowpid "$window")
kill -STOP "$program"
trap 'kill -CONT "$program"' EXIT
xdotool key "$@"

#!/usr/bin/env bash
# Succeeds when the area (X, Y, WIDTH x HEIGHT, pixels from the top left of
# the window of that exact caption) shows grey only, as a disabled tool
# button's picture does; fails when it shows a colour. The display tests'
# inputs ask it, in "await", for a button's state.
#   grey-in-window.sh CAPTION X Y WIDTH HEIGHT
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
caption=$1
window=$(xdotool search --limit 1 --name "^$caption\$")
eval "$(xdotool getwindowgeometry --shell "$window")"
screen=$(mktemp --suffix=.png)
trap 'rm -f "$screen"' EXIT
"$root/build/bin/grab-screen" "$screen"
"$root/build/bin/grey-area" "$screen" $((X + $2)) $((Y + $3)) "$4" "$5"

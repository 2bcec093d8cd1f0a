#!/usr/bin/env bash
# Succeeds when the area (X, Y, WIDTH x HEIGHT, pixels from the top left of
# the window of that exact caption) shows grey only, as a disabled tool
# button's picture does; fails when it shows a colour. The display tests'
# inputs ask it, in "await", for a button's state. BIN is the folder of
# the program under test, where grab-screen and grey-area are built.
#   grey-in-window.sh BIN CAPTION X Y WIDTH HEIGHT
set -euo pipefail
bin=$1
shift
caption=$1
window=$(xdotool search --limit 1 --name "^$caption\$")
eval "$(xdotool getwindowgeometry --shell "$window")"
screen=$(mktemp --suffix=.png)
trap 'rm -f "$screen"' EXIT
"$bin/grab-screen" "$screen"
"$bin/grey-area" "$screen" $((X + $2)) $((Y + $3)) "$4" "$5"

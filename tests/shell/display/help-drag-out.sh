#!/usr/bin/env bash
# In the help window, selects the heading, presses on it at X Y and drags
# it through the points after it, releasing the button at the last; then
# moves the mouse over the help's text. Points are the window's own
# (pixels from its top left corner): the last may lie outside it. With
# --late, the program is held (SIGSTOP) from before the press until after
# the last move, and handles all of them at once, late, as a busy program
# does; BIN is the folder of the program and its tools. The display tests'
# inputs run it, in "run".
#   help-drag-out.sh [--late BIN] X Y X1 Y1 [X2 Y2 ...]
set -euo pipefail
bin=
if [ "$1" = --late ]; then
  bin=$2
  shift 2
fi
help=$(xdotool search --sync --onlyvisible --limit 1 --name '^Quantrel Help$')
left=$(xwininfo -id "$help" | sed -n 's/.*Absolute upper-left X: *//p')
top=$(xwininfo -id "$help" | sed -n 's/.*Absolute upper-left Y: *//p')
at() { xdotool mousemove $((left + $1)) $((top + $2)); }
# A click on the text below the heading ends the selection a drag before
# made; a drag across the heading selects it.
at 100 150
xdotool click 1
at 16 58
xdotool mousedown 1
at 200 58
xdotool mouseup 1
at "$1" "$2"
if [ -n "$bin" ]; then
  # Held once it has made the selection, which the press is on.
  "$bin/ping-window" "$help"
  program=$(xdotool getwindowpid "$help")
  kill -STOP "$program"
  trap 'kill -CONT "$program"' EXIT
fi
xdotool mousedown 1
shift 2
while [ $# -gt 0 ]; do
  at "$1" "$2"
  shift 2
done
xdotool mouseup 1
for step in 1 2 3 4 5; do at $((40 + step * 20)) $((170 + step * 20)); done

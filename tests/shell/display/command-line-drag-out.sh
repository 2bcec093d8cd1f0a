#!/usr/bin/env bash
# In the main window, types TEXT at the command line, selects it, presses
# on it and drags it up over the console, where the button is released;
# then moves the mouse over the console. The program is held (SIGSTOP)
# from before the press until after the last move, and handles all of it
# at once, late, as a busy program does. With --moves-after-the-release,
# it is held only until after the release: it handles the press, moves and
# release at once, late, and the moves after the release as they come.
# BIN is the folder of the program and its tools. The display tests'
# inputs run it, in "run".
#   command-line-drag-out.sh [--moves-after-the-release] BIN TEXT
set -euo pipefail
held_moves=true
if [ "$1" = --moves-after-the-release ]; then
  held_moves=false
  shift
fi
bin=$1
main=$(xdotool search --sync --onlyvisible --limit 1 --name '^ Quantrel$')
left=$(xwininfo -id "$main" | sed -n 's/.*Absolute upper-left X: *//p')
top=$(xwininfo -id "$main" | sed -n 's/.*Absolute upper-left Y: *//p')
height=$(xwininfo -id "$main" | sed -n 's/.*Height: *//p')
line=$((height - 10))
at() { xdotool mousemove $((left + $1)) $((top + $2)); }
at 40 "$line"
xdotool click 1
xdotool type "$2"
xdotool key shift+Home
at 50 "$line"
# Held once it has made the selection, which the press is on.
"$bin/ping-window" "$main"
program=$(xdotool getwindowpid "$main")
kill -STOP "$program"
trap 'kill -CONT "$program"' EXIT
xdotool mousedown 1
for x in 50 60 70 90 120 150; do at "$x" $((line - 30 - x)); done
xdotool mouseup 1
if ! $held_moves; then
  kill -CONT "$program"
  trap - EXIT
  # The moves after the release come once it has read the release.
  "$bin/ping-window" "$main"
fi
for step in 1 2 3; do at $((200 + step * 20)) 200; done

#!/usr/bin/env bash
# In the main window, types TEXT at the command line, selects it, presses
# on it and drags it out. By default it goes up over the console, where
# the button is released; then the mouse moves over the console. The
# program is held (SIGSTOP) from before the press until after the last
# move, and handles all of it at once, late, as a busy program does. With
# --moves-after-the-release, it is held only until after the release: it
# handles the press, moves and release at once, late, and the moves after
# the release as they come.
# With --keys-with-the-release, the text goes to X Y (pixels from the
# window's lower right corner, past it onto the desktop, or inside it when
# negative) while the program handles the moves as they come: its drag
# runs. Then the program is held while the button is released there and
# the KEYS are sent, pairs of an xdotool command and its argument ("type"
# and a text, "key" and a key's name), so that it reads the release and
# the keys in one batch, as a busy program does.
# BIN is the folder of the program and its tools. The display tests'
# inputs run it, in "run".
#   command-line-drag-out.sh [--moves-after-the-release] BIN TEXT
#   command-line-drag-out.sh --keys-with-the-release BIN TEXT X Y KEYS...
set -euo pipefail
mode=held
case "$1" in
  --moves-after-the-release | --keys-with-the-release)
    mode=${1#--}
    shift
    ;;
esac
bin=$1
main=$(xdotool search --sync --onlyvisible --limit 1 --name '^ Quantrel$')
geometry=$(xwininfo -id "$main")
left=$(sed -n 's/.*Absolute upper-left X: *//p' <<< "$geometry")
top=$(sed -n 's/.*Absolute upper-left Y: *//p' <<< "$geometry")
width=$(sed -n 's/.*Width: *//p' <<< "$geometry")
height=$(sed -n 's/.*Height: *//p' <<< "$geometry")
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
if [ "$mode" = keys-with-the-release ]; then
  xdotool mousedown 1
  for x in 60 80 120; do at "$x" "$line"; done
  at $((width + $3)) $((height + $4))
  # The drag runs once it has read the moves.
  "$bin/ping-window" "$main"
  kill -STOP "$program"
  trap 'kill -CONT "$program"' EXIT
  xdotool mouseup 1
  shift 4
  while [ $# -gt 0 ]; do
    xdotool "$1" "$2"
    shift 2
  done
  exit
fi
kill -STOP "$program"
trap 'kill -CONT "$program"' EXIT
xdotool mousedown 1
for x in 50 60 70 90 120 150; do at "$x" $((line - 30 - x)); done
xdotool mouseup 1
if [ "$mode" = moves-after-the-release ]; then
  kill -CONT "$program"
  trap - EXIT
  # The moves after the release come once it has read the release.
  "$bin/ping-window" "$main"
fi
for step in 1 2 3; do at $((200 + step * 20)) 200; done

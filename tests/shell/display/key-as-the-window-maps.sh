#!/usr/bin/env bash
# Types KEY into the program's window of the caption, which shows the
# window of the caption SHOWN, then the keys of the xdotool command ACTION
# (the key again: "key F4") while the window manager (process WM) maps that
# window and gives it the keyboard, before the program has heard of the
# mapping: the program reads them together with it, as a busy program
# does with a key typed twice at once or held so that it repeats (F4 F4:
# the editor shown and hidden again). BIN is the folder of the program and
# its tools. The display tests' inputs run it, in "run".
#   key-as-the-window-maps.sh BIN CAPTION KEY SHOWN WM ACTION...
set -euo pipefail
bin=$1
window=$(xdotool search --sync --onlyvisible --limit 1 --name "^$2\$")
key=$3
shown=$4
wm=$5
shift 5
program=$(xdotool getwindowpid "$window")
# Held, the window manager maps no window: the program shows its window
# and has handled the key once it answers pings.
kill -STOP "$wm"
trap 'kill -CONT "$wm"; kill -CONT "$program"' EXIT
xdotool key "$key"
"$bin/ping-window" "$window"
kill -STOP "$program"
xdotool "$@"
kill -CONT "$wm"
# The window manager maps the window and gives it the keyboard, within
# the display runs' limit.
deadline=$(($(date +%s) + ${LIMIT:-120}))
until target=$(xdotool search --onlyvisible --limit 1 --name "^$shown\$" 2> /dev/null) && [ -n "$target" ] &&
  [ "$(xdotool getwindowfocus)" = "$target" ]; do
  if [ "$(date +%s)" -gt "$deadline" ]; then
    echo "key-as-the-window-maps: \"$shown\" did not get the keyboard" >&2
    exit 1
  fi
  sleep 0.01
done

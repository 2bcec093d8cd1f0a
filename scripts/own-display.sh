#!/usr/bin/env bash
# Runs COMMAND on an X display of its own (Xvfb, depth 24, 96 dpi), ends the
# display after it and ends with the command's status:
#   scripts/own-display.sh WIDTHxHEIGHT COMMAND [ARG...]
# Sourced, it gives start_own_display to scripts that start and end their
# displays themselves.
#
# The display is the command's alone, where "xvfb-run -a" shares it by
# chance. xvfb-run picks the first number without a lock file, so runs
# started together pick the same one and all but one retry; after ten lost
# races it runs its command anyway, on a number that none of its own
# servers took: there the command finds no server, or another run's. And
# Xvfb by default resets when its last client disconnects, dropping every
# client still connecting at that moment: a probe (xprop, xdotool) ending
# just as the window manager or the program connects drops that one.
# So the server here picks its number itself (-displayfd: the first whose
# socket it can claim, which no two servers can), admits only clients with
# its own cookie and never resets.

# Starts the server, with its cookie and log in FOLDER, and exports DISPLAY
# and XAUTHORITY once it takes connections; its process id in
# $display_server. Status 1, with the server's log, when it does not start.
start_own_display() {
  local size=$1 folder=$2 cookie number=
  cookie=$(mcookie)
  export XAUTHORITY="$folder/Xauthority"
  : > "$XAUTHORITY"
  # The server admits the cookie of every entry in its file, whatever the
  # number; a client looks its cookie up under the number it connects to.
  xauth -q add :0 . "$cookie"
  mkfifo "$folder/number"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -dpi 96 -nolisten tcp -noreset -auth "$XAUTHORITY" \
    3> "$folder/number" > "$folder/xvfb.log" 2>&1 &
  display_server=$!
  # The server writes its number once it takes connections; a server that
  # ends first closes the pipe unwritten.
  read -r -t 60 number < "$folder/number" || true
  rm "$folder/number"
  if [ -z "$number" ]; then
    kill "$display_server" 2>/dev/null || true
    wait "$display_server" 2>/dev/null || true
    display_server=
    echo "own-display: the X server did not start" >&2
    cat "$folder/xvfb.log" >&2
    return 1
  fi
  xauth -q add ":$number" . "$cookie"
  export DISPLAY=":$number"
}

if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  source "$(dirname "$0")/own-processes.sh"
  size=$1
  shift
  folder=$(mktemp -d)
  display_server=
  end_display() {
    if [ -n "$display_server" ] && signal_own TERM "$display_server"; then
      wait "$display_server" 2>/dev/null || true
    fi
    rm -rf "$folder"
  }
  trap end_display EXIT
  start_own_display "$size" "$folder"
  status=0
  "$@" || status=$?
  exit "$status"
fi

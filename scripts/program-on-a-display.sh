#!/usr/bin/env bash
# The program on a real X11 display of its own (Xvfb), with empty settings
# and desktop-data folders, driven with xdotool; each case fails with a
# message:
#   display-lost  a line typed and a new program in the editor, then the X
#                 server ends: the program ends within 5 s, with a non-zero
#                 status, the line in its stored history and the program
#                 kept in a Recovered folder that the settings name.
#   recovered-once  a session with a new program ended by SIGTERM keeps it
#                 and names its folder; the next start takes the name out
#                 of the settings at once, so that after it is killed
#                 (SIGKILL) with another new program, a third start finds
#                 no folder named.
#   stale-copy    a running copy is stopped (it holds its claim but cannot
#                 answer): a later start shows its window within 15 s; the
#                 stopped copy, running again, still takes hand-overs.
#   sigterm       a line typed, then a script started that waits a minute,
#                 then SIGTERM: the run is aborted and the program ends
#                 within 5 s with status 0 and the line in its history.
#   first-paint   behind a window manager that maps windows 250 ms late
#                 ($LATE_MAPPER), a start file's first line comes when the
#                 main window is on the display already.
#   scripts/program-on-a-display.sh PROGRAM CASE
set -euo pipefail
program=$1
case_name=$2
work=$(mktemp -d)
server=
pids=()
cleanup() {
  for pid in "${pids[@]}"; do
    kill -CONT "$pid" 2>/dev/null || true
    kill -9 "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  if [ -n "$server" ]; then kill "$server" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "program-on-a-display $case_name: $*" >&2
  for log in "$work"/*.log; do [ -e "$log" ] && { echo "--- $log" >&2; cat "$log" >&2; }; done
  exit 1
}
mkdir -p "$work/config/quantrel" "$work/data" "$work/runtime"
chmod 700 "$work/runtime"
# No welcome screen and no tips: the runs type into the main window at once.
printf '[WELCOME]\nShowStart=0\n[TIPS]\nShowStart=0\n' > "$work/config/quantrel/quantrel.ini"
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime"
export QT_QPA_PLATFORM=xcb QT_FONT_DPI=96

# Waits (bounded, in seconds) until the command succeeds while the process
# runs; status 1 when it ends or the time is up first.
succeeds_while_running() {
  local pid=$1 seconds=$2
  shift 2
  local deadline=$(($(date +%s) + seconds))
  until "$@" > /dev/null 2>&1; do
    kill -0 "$pid" 2>/dev/null && [ "$(date +%s)" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}
# Starts Xvfb on a free display and exports DISPLAY once it answers. The
# display Xvfb reports can be lost to a server that another run starts on
# the same number at that moment (xvfb-run -a picks its number by the lock
# files alone): then it is tried again.
start_display() {
  local tries
  for tries in 1 2 3; do
    : > "$work/display"
    exec 3<> "$work/display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -dpi 96 -nolisten tcp > "$work/xvfb.log" 2>&1 &
    server=$!
    exec 3>&-
    if succeeds_while_running "$server" 30 test -s "$work/display"; then
      export DISPLAY=":$(head -1 "$work/display")"
      succeeds_while_running "$server" 30 xprop -root && return
    fi
    kill "$server" 2>/dev/null || true
    wait "$server" 2>/dev/null || true
    server=
  done
  fail "no display answered"
}
start_display

# The visible windows of the last program started whose title matches
# PATTERN, one id a line; none: status 1. xdotool dies of an X error when
# a window goes while it looks (the splash, a menu): it is asked again.
windows_named() {
  local found
  for _ in $(seq 20); do
    if found=$(xdotool search --all --onlyvisible --pid "${pids[-1]}" --name "$1" 2> "$work/xdotool.err"); then
      echo "$found"
      return 0
    fi
    grep -q 'X Error' "$work/xdotool.err" || return 1
  done
  return 1
}
# Waits (bounded, in seconds) for a window that windows_named finds; its id in $found_window.
await_window() {
  local deadline=$(($(date +%s) + $2))
  until found_window=$(windows_named "$1" | tail -1); do
    [ "$(date +%s)" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}
# Starts the program (arguments: its own), waits for its main window and
# leaves the window's id in $window.
start() {
  local name=$1
  shift
  "$program" "$@" > "$work/$name.log" 2>&1 &
  pids+=($!)
  await_window '^ Quantrel$' "${WINDOW_WAIT:-15}" || fail "no window of $name"
  # The first activation hides the splash a moment after the window maps.
  sleep 1
  await_window '^ Quantrel$' 5 || fail "no window of $name after its start"
  window=$found_window
}
# Types a line into the command line of $window.
type_line() {
  xdotool mousemove --window "$window" 100 370 click 1
  sleep 0.5
  xdotool type --delay 30 "$1"
  xdotool key Return
  sleep 0.5
}
# Opens the program editor of $window, makes a new program there, types
# TEXT into it and hides the editor again with F4: the program takes the
# keys in order, so once the editor is hidden the text is in its tab.
edit_new_program() {
  xdotool key --window "$window" F4
  await_window '^ Tarnscript Editor$' 15 || fail "no editor window"
  local editor=$found_window
  xdotool windowfocus --sync "$editor"
  xdotool mousemove --window "$editor" 400 300 click 1
  xdotool key ctrl+n
  xdotool type --delay 30 "$1"
  # On a busy machine the display server's synthetic F4 press now and then
  # never reaches the program (its release does): F4 again when the editor
  # still shows after a while.
  for _ in 1 2 3; do
    xdotool key F4
    for _ in $(seq 50); do windows_named '^ Tarnscript Editor$' > /dev/null || return 0; sleep 0.1; done
  done
  fail "the editor did not hide"
}
# The folder the settings name for the texts kept at the last end; empty: none.
recovered_folder() { sed -n 's/^Recovered=//p' "$work/config/quantrel/"*.ini; }
# Waits (bounded, in tenths of a second) for a process to end; its status in $status.
ended_within() {
  local pid=$1 tenths=$2
  for _ in $(seq "$tenths"); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && return 1
  status=0
  wait "$pid" || status=$?
}
history_has() { grep -q "^Cmd_0=$1\$" "$work/config/quantrel/"*.ini 2>/dev/null; }

case $case_name in
  display-lost)
    start first
    type_line "2+3"
    edit_new_program "{ kept }"
    kill "$server"
    ended_within "${pids[0]}" 50 || fail "still running 5 s after its display went away"
    [ "$status" -ne 0 ] || fail "status 0 after its display went away"
    history_has "2+3" || fail "the typed line is not in the stored history"
    kept=$(recovered_folder)
    [ -n "$kept" ] || fail "no Recovered folder named in the settings"
    grep -q "{ kept }" "$kept/Untitled1.tarn" || fail "the new program is not kept in $kept"
    ;;
  recovered-once)
    start first
    edit_new_program "{ first }"
    kill -TERM "${pids[-1]}"
    ended_within "${pids[-1]}" 300 || fail "still running 30 s after SIGTERM"
    first=$(recovered_folder)
    [ -n "$first" ] && grep -q "{ first }" "$first/Untitled1.tarn" || fail "the first session's program is not kept"
    start second
    [ -z "$(recovered_folder)" ] || fail "the settings still name $(recovered_folder) after the notice"
    edit_new_program "{ second }"
    kill -KILL "${pids[-1]}"
    # Its claim to be the running copy goes with the process only: a start
    # before that would hand its file over to the dying copy.
    ended_within "${pids[-1]}" 300 || fail "still running 30 s after SIGKILL"
    start third
    [ -z "$(recovered_folder)" ] || fail "the third start finds $(recovered_folder) named"
    ;;
  stale-copy)
    start first
    kill -STOP "${pids[0]}"
    WINDOW_WAIT=15 start later
    printf 'program P;\nvar h : Integer;\nbegin\n  h := Open(%s, omWrite);\n  WriteStr(h, %s);\n  Close(h);\nend.\n' \
      "'file://$work/handed'" "'ready'" > "$work/handed.tarn"
    kill -CONT "${pids[0]}"
    timeout 10 "$program" "$work/handed.tarn" > "$work/third.log" 2>&1 || fail "a start after the copy ran again was not taken"
    for _ in $(seq 100); do [ -e "$work/handed" ] && break; sleep 0.1; done
    [ -e "$work/handed" ] || fail "the copy that ran again did not run the file handed over"
    ;;
  sigterm)
    start first
    type_line "2+3"
    type_line "Delay(60000)"
    kill -TERM "${pids[0]}"
    ended_within "${pids[0]}" 50 || fail "still running 5 s after SIGTERM"
    [ "$status" -eq 0 ] || fail "status $status after SIGTERM"
    history_has "Delay(60000)" || fail "the typed lines are not in the stored history: $(grep -A3 XEDIT "$work"/config/quantrel/*.ini)"
    ;;
  first-paint)
    "${LATE_MAPPER:?the stand-in window manager}" 250 > "$work/mapper.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 100); do grep -q ready "$work/mapper.log" && break; sleep 0.05; done
    grep -q ready "$work/mapper.log" || fail "the stand-in window manager did not start"
    printf 'program P;\nvar h : Integer;\nbegin\n  h := Open(%s, omWrite);\n  Close(h);\n  Delay(3000);\nend.\n' \
      "'file://$work/first'" > "$work/start.tarn"
    "$program" "$work/start.tarn" > "$work/first.log" 2>&1 &
    pids+=($!)
    for _ in $(seq 300); do [ -e "$work/first" ] && break; sleep 0.01; done
    [ -e "$work/first" ] || fail "the start file did not run"
    windows_named '^ Quantrel$' > /dev/null || fail "the start file ran before the main window was on the display"
    ;;
  *) fail "no such case" ;;
esac
echo "program-on-a-display $case_name: passed"

#!/usr/bin/env bash
# Starts PROGRAM with a Tarnscript file that writes a few console lines and
# then a marker file through the "file" data source, on the current display
# (DISPLAY, xcb), with empty settings and desktop-data folders. Once the
# marker appears it prints "ready after N ms" (from the start), sends the
# lines of INPUT to the program when one is given, saves the screen as
# OUT.png when asked (with the grab-screen beside PROGRAM) and ends the
# program as the desktop does (SIGTERM), printing "ended after N ms" (from
# the request); it fails when a marker does not appear within LIMIT
# seconds (default 120: every wait acts on what it waits for, and the
# limit only names a hang, on a machine as slow as a busy one), and when
# the program does not end within the limit, ends with a status other
# than 0 or wrote a sanitizer's report.
#   scripts/run-until-marker.sh PROGRAM [OUT.png] [INPUT]
# START names a start file of the caller's own instead (a program, or a
# library whose block writes the marker); "@WORK@" in it stands for the
# folder where the marker file, "marker", must be written. START=none starts
# the program without a file, as a user does: the welcome screen and the
# tips may show, nothing writes a marker, and INPUT begins by waiting for a
# window ("@ CAPTION").
#
# With SETTINGS naming an INI file, the run starts with those settings;
# naming a folder, with a copy of it in the settings file's place.
# With BEFORE naming a shell command, it runs in the run's folder before
# the program starts (the settings file is config/quantrel/quantrel.ini):
# to put there what no file in the tree can be, a named pipe, say.
# With FAILED_SHOT naming a PNG file, a marker that does not come leaves the
# screen there.
# With WM naming a window manager (openbox), it runs on the display before
# the program and places, raises and focuses the windows as a desktop does;
# the program starts once the window manager is ready (it fails when that
# does not come within LIMIT).
#
# Each line of INPUT, in turn ("@WORK@" stands for the run's own folder; no
# window manager runs: a window gets the keyboard only when it is clicked).
# After each the run waits until the program has handled what was sent (its
# main window answers pings, ping-window), within the limit:
#   > LINE      clicks the main window's command line, types LINE, Enter
#   @ CAPTION   waits for the window of that caption and clicks into it,
#               near its left edge half-way down, or at X Y when the line
#               ends in "| X Y" (pixels, negative from the right or bottom,
#               or percentages); a CAPTION ending in "*" is a caption's start
#   mark        types the lines that write a second marker, and waits for
#               it: everything before it has been done; prints the time
#               since the mark before it, less the time the program waited
#               for a processor
#   exists PATH waits for the file; fails when it does not come
#   until FILE LINE  sends the input line LINE again and again, once the
#               program has handled it, until @WORK@/FILE exists (a line
#               typed while a run goes on is refused, a paste from a slow
#               owner pastes nothing), and prints how long after the
#               previous input line it came; fails when it does not come
#               within the limit
#   expect FILE T  @WORK@/FILE holds the text T (a final line feed aside)
#   front CAPTION  waits until the window of that caption is the active
#               one, stacked in front of every other window (needs WM)
#   run COMMAND runs the shell command in the run's folder ("@ROOT@" stands
#               for the project's folder, "@BIN@" for the program's, where
#               the tools built with it lie, "@WM@" for the window
#               manager's process id)
#   start COMMAND  starts the command (one program, not a pipeline) in the
#               run's folder and goes on while it runs, e.g. "xclip -quiet"
#               holding the clipboard; "@STARTED@" stands for its process
#               id in later lines. The run ends it, if it still runs, when
#               it ends: a run ends only the processes it started
#   end         ends the process started last and waits until it is gone
#   await COMMAND  runs the shell command again and again until it
#               succeeds; fails when it does not within the limit
#   mark SECONDS   a mark that fails when it comes later than SECONDS
#               after the mark before it
#   after COMMAND  runs the shell command in the run's folder once the
#               program has ended; the run fails when it fails
#   # ...       a comment; blank lines are skipped
#   anything else goes to xdotool as it stands ("key F8"); it fails when
#               xdotool has not ended within the limit ("search --sync")
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/own-processes.sh"
source "$root/scripts/window-manager.sh"
program=$1
output=${2:-}
input=${3:-}
limit=${LIMIT:-120}
work=$(mktemp -d)
pid=
wm=
started=()
# Ends a process of this run's own and waits until it is gone. The run
# watches it itself: a job of its own that would end it after 5 s, ended
# itself a moment after its start, could still be a copy of the run (see
# signal_own), which would clean up the run's folder while it goes on.
end_process() {
  local running=$1 step
  own_running "$running" || return 0
  # A stopped process takes the request once it goes on.
  signal_own TERM "$running" || true
  signal_own CONT "$running" || true
  # A program busy in a run that never ends may not end on the request
  # either: it is killed after 5 s.
  for ((step = 0; step < 100; step++)); do
    own_alive "$running" || break
    sleep 0.05
  done
  if own_alive "$running"; then signal_own KILL "$running" || true; fi
  wait "$running" 2>/dev/null || true
}
cleanup() {
  for running in "$pid" "${started[@]}" "$wm"; do
    if [ -n "$running" ]; then end_process "$running"; fi
  done
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/config/quantrel" "$work/data" "$work/runtime"
if [ -n "${SETTINGS:-}" ]; then cp -R "$SETTINGS" "$work/config/quantrel/quantrel.ini"; fi
chmod 700 "$work/runtime"
if [ -n "${BEFORE:-}" ]; then (cd "$work" && eval "$BEFORE"); fi
if [ "${START:-}" = none ]; then
  start=
elif [ -n "${START:-}" ]; then
  start="$work/$(basename "$START")"
  sed "s|@WORK@|$work|g" "$START" > "$start"
else
  start="$work/show.tarn"
  cat > "$start" <<TARN
program Show;
var h : Integer;
begin
  Write('Quantrel on a display');
  Write(6 * 7);
  h := Open('file://$work/marker', omWrite);
  WriteStr(h, 'ready');
  Close(h);
end.
TARN
fi
export XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime"
export QT_QPA_PLATFORM=xcb QT_FONT_DPI=96
if [ -n "${WM:-}" ]; then start_window_manager "$work/wm.log" "$limit" "$WM"; fi
start_ns=$(date +%s%N)
"$program" ${start:+"$start"} > "$work/program.log" 2>&1 &
pid=$!

# What a missing marker leaves to explain it: the program's output, and the
# screen in FAILED_SHOT when that names a PNG file.
show_what_was_there() {
  cat "$work/program.log" >&2
  if [ -n "${FAILED_SHOT:-}" ]; then
    "$(dirname "$program")/grab-screen" "$FAILED_SHOT" && echo "run-until-marker: the screen is in $FAILED_SHOT" >&2
  fi
}

# Waits until the file exists, while the program runs and within the limit.
wait_for() {
  local deadline=$(($(date +%s%N) + limit * 1000000000))
  until [ -e "$1" ]; do
    if ! own_running "$pid"; then
      echo "run-until-marker: the program ended without the marker" >&2
      cat "$work/program.log" >&2
      exit 1
    fi
    if [ "$(date +%s%N)" -gt "$deadline" ]; then
      echo "run-until-marker: no marker $(basename "$1") within $limit s" >&2
      show_what_was_there
      exit 1
    fi
    sleep 0.005
  done
}

# The window whose title is exactly the caption, or starts with it when it
# ends in "*", once it is there, within the limit. xdotool dies of an X
# error when a window goes while it looks (the splash, a menu): it is
# asked again.
window_of() {
  local caption=$1 end='$' found
  if [[ "$caption" == *'*' ]]; then
    caption=${caption%'*'}
    end=
  fi
  local pattern="^$(printf '%s' "$caption" | sed 's/[][\.*^$]/\\&/g')$end"
  local deadline=$(($(date +%s%N) + limit * 1000000000))
  until found=$(xdotool search --limit 1 --name "$pattern" 2> /dev/null) && [ -n "$found" ]; do
    if ! own_running "$pid"; then
      echo "run-until-marker: the program ended while \"$1\" was awaited" >&2
      cat "$work/program.log" >&2
      exit 1
    fi
    if [ "$(date +%s%N)" -gt "$deadline" ]; then
      echo "run-until-marker: no window \"$1\" within $limit s" >&2
      exit 1
    fi
    sleep 0.05
  done
  echo "$found"
}

# A coordinate within a length: pixels, from the far end when negative, or
# a percentage.
coordinate() {
  case "$1" in
    *%) echo $(($2 * ${1%\%} / 100)) ;;
    -*) echo $(($2 + $1)) ;;
    *) echo "$1" ;;
  esac
}

# Raises the window and clicks into it at (X, Y).
click_at() {
  local window=$1
  eval "$(xdotool getwindowgeometry --shell "$window")"
  local x y
  x=$(coordinate "$2" "$WIDTH")
  y=$(coordinate "$3" "$HEIGHT")
  xdotool windowraise "$window"
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool mousemove --window "$window" "$x" "$y" click 1
}

# By default near the left edge, half-way down: in the windows so far, on
# no button or item (the evaluator's tree below its nodes takes the keyboard).
click_into() {
  local caption=$1 x=10 y=50%
  if [[ "$caption" == *' | '* ]]; then
    read -r x y <<< "${caption##* | }"
    caption=${caption% | *}
  fi
  click_at "$(window_of "$caption")" "$x" "$y"
}

# The command line lies along the main window's bottom edge.
type_line() {
  click_at "$(window_of " Quantrel")" 12 -8
  xdotool type --delay 20 -- "$1"
  xdotool key Return
}

# Waits until the program has handled what was sent to it: its main window
# answers pings. Before the main window shows and after it went there is
# nothing to wait for.
settle() {
  local window status=0
  window=$(xdotool search --limit 1 --name '^ Quantrel$' 2> /dev/null) || return 0
  [ -n "$window" ] || return 0
  "$(dirname "$program")/ping-window" "$window" "$limit" 2> "$work/ping.log" || status=$?
  # 3: the window went, as the program ends or the line closed it.
  if [ "$status" -ne 0 ] && [ "$status" -ne 3 ] && own_running "$pid"; then
    echo "run-until-marker: the program has not handled the input within $limit s" >&2
    cat "$work/ping.log" >&2
    exit 1
  fi
}

# Sends the input line until the file exists, within the limit, each time
# once the program has handled the one before. Prints the tries and the
# time since the previous input line was sent.
send_until() {
  local file=$1 line=$2 tries=0
  local deadline=$(($(date +%s%N) + limit * 1000000000))
  until [ -e "$file" ]; do
    if [ "$(date +%s%N)" -gt "$deadline" ]; then
      echo "run-until-marker: no $(basename "$file") within $limit s of sending \"$line\"" >&2
      show_what_was_there
      exit 1
    fi
    send_line "$line"
    settle
    tries=$((tries + 1))
  done
  echo "$(basename "$file") after $tries tries, $((($(date +%s%N) - previous_sent_ns) / 1000000)) ms after the previous line"
}

# Fails unless the run's file holds the text.
expect_text() {
  local file="$work/$1"
  shift
  wait_for "$file"
  if [ "$(cat "$file")" != "$*" ]; then
    echo "run-until-marker: $file holds \"$(cat "$file")\", not \"$*\"" >&2
    exit 1
  fi
}

# Waits until the window of the caption is active and on top of the
# window manager's stacking order (bottom to top); fails when it is not
# within the limit.
expect_front() {
  local window active top
  local deadline=$(($(date +%s%N) + limit * 1000000000))
  window=$(window_of "$1")
  while true; do
    # Until the window manager has named an active window and stacked its
    # clients there is none, and none on top.
    active=$(xdotool getactivewindow 2> /dev/null) || active=none
    top=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*[#,] //')
    [[ "$top" =~ ^0x[0-9a-f]+$ ]] || top=0
    [ "$active" = "$window" ] && [ "$((top))" = "$window" ] && return
    if [ "$(date +%s%N)" -gt "$deadline" ]; then
      echo "run-until-marker: \"$1\" is not in front (active $active, top $((top)), it $window)" >&2
      exit 1
    fi
    sleep 0.05
  done
}

# Runs the shell command until it succeeds, within the limit.
await() {
  local deadline=$(($(date +%s%N) + limit * 1000000000))
  until (cd "$work" && eval "$1") < /dev/null > /dev/null 2>&1; do
    if [ "$(date +%s%N)" -gt "$deadline" ]; then
      echo "run-until-marker: \"$1\" did not succeed within $limit s" >&2
      exit 1
    fi
    sleep 0.05
  done
}

# The time the program's main thread has waited for a processor so far
# (ns): on a busy machine a bound on the program's own time leaves it out.
processor_wait_ns() {
  local running waiting
  read -r running waiting _ 2> /dev/null < "/proc/$pid/schedstat" || waiting=0
  echo "$waiting"
}

# Types the lines that write the next marker and waits for it; fails when
# it comes later than the bound (seconds, when given) after the mark
# before it, the time the program waited for a processor left out.
mark() {
  local bound=${1:-}
  marks=$((marks + 1))
  type_line "h := Open('file://$work/mark$marks', omWrite)"
  type_line "Close(h)"
  wait_for "$work/mark$marks"
  local now_ns waited_ns ms
  now_ns=$(date +%s%N)
  waited_ns=$(processor_wait_ns)
  ms=$(((now_ns - marked_ns - (waited_ns - marked_waited_ns)) / 1000000))
  marked_ns=$now_ns
  marked_waited_ns=$waited_ns
  echo "mark $marks after $ms ms"
  if [ -n "$bound" ] && [ "$ms" -gt $((bound * 1000)) ]; then
    echo "run-until-marker: mark $marks came after $ms ms, not within $bound s" >&2
    exit 1
  fi
}

# Runs xdotool with the arguments, within the limit.
xdotool_within_limit() {
  local status=0
  eval "timeout $limit xdotool $1" || status=$?
  if [ "$status" -eq 124 ]; then
    echo "run-until-marker: \"$1\" did not end within $limit s (what it awaits did not come)" >&2
    exit 1
  fi
  return "$status"
}

marks=0
checks_after_end=()
marked_ns=$start_ns
marked_waited_ns=0
previous_sent_ns=0
sent_ns=0
send_line() {
  local line=${1//@WORK@/$work}
  line=${line//@ROOT@/$root}
  line=${line//@BIN@/$(dirname "$program")}
  line=${line//@WM@/$wm}
  if [ ${#started[@]} -gt 0 ]; then line=${line//@STARTED@/${started[-1]}}; fi
  case "$line" in
    '> '*) type_line "${line#> }" ;;
    '@ '*) click_into "${line#@ }" ;;
    mark | 'mark '*) mark ${line#mark} ;;
    'exists '*) wait_for "${line#exists }" ;;
    'until '*)
      local what=${1#until }
      send_until "$work/${what%% *}" "${what#* }"
      ;;
    'expect '*) expect_text ${line#expect } ;;
    'front '*) expect_front "${line#front }" ;;
    'run '*) (cd "$work" && eval "${line#run }") ;;
    'start '*)
      (cd "$work" && eval "exec ${line#start }") &
      started+=("$!")
      ;;
    end) end_process "${started[-1]}" ;;
    'after '*) checks_after_end+=("${line#after }") ;;
    'await '*) await "${line#await }" ;;
    *) xdotool_within_limit "$line" ;;
  esac
}
send() {
  case "$1" in '' | '#'*) return ;; esac
  previous_sent_ns=$sent_ns
  sent_ns=$(date +%s%N)
  send_line "$1"
  settle
}

if [ -n "$start" ]; then
  wait_for "$work/marker"
  echo "ready after $((($(date +%s%N) - start_ns) / 1000000)) ms"
fi
if [ -n "$input" ]; then
  while IFS= read -r line || [ -n "$line" ]; do send "$line"; done < "$input"
fi
if [ -n "$output" ]; then
  # The lines written before the marker get their paint.
  settle
  "$(dirname "$program")/grab-screen" "$output"
fi

# Ends the program as a desktop's logout does; fails on an unclean end.
end_program() {
  local asked_ns deadline status=0
  asked_ns=$(date +%s%N)
  deadline=$((asked_ns + limit * 1000000000))
  signal_own TERM "$pid" || true
  while own_running "$pid"; do
    if [ "$(date +%s%N)" -gt "$deadline" ]; then
      echo "run-until-marker: the program did not end within $limit s of SIGTERM" >&2
      exit 1
    fi
    sleep 0.05
  done
  echo "ended after $((($(date +%s%N) - asked_ns) / 1000000)) ms"
  wait "$pid" || status=$?
  pid=
  if [ "$status" -ne 0 ] || grep -qE 'ERROR: (Address|Leak)Sanitizer|runtime error:' "$work/program.log"; then
    echo "run-until-marker: the program ended with status $status" >&2
    cat "$work/program.log" >&2
    exit 1
  fi
}
end_program
for check in "${checks_after_end[@]}"; do
  if ! (cd "$work" && eval "$check"); then
    echo "run-until-marker: \"$check\" failed after the end" >&2
    exit 1
  fi
done

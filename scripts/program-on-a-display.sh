#!/usr/bin/env bash
# The program on a real X11 display of its own (Xvfb), with empty settings
# and desktop-data folders, driven with xdotool; each case fails with a
# message:
#   display-lost  a line typed and a new program in the editor, then the X
#                 server ends: the program ends, with a non-zero status,
#                 the line in its stored history and the program kept in
#                 a Recovered folder that the settings name.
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
#                 with status 0 and the line in its history.
#   first-paint   behind a window manager that maps windows 250 ms late
#                 ($LATE_MAPPER), a start file's first line comes when the
#                 main window is on the display already.
#   end-in-STATE  a new program typed in the editor, then the program is
#                 brought into STATE and asked to end (SIGTERM): it ends
#                 with status 0, the program kept in Recovered,
#                 and nothing a question asked about is done. STATE:
#                 save-question (the question of a closed tab), input (the
#                 input dialog), save-as (the Save As dialog), context-menu
#                 (the command line's menu), menu-during-run (the console's
#                 menu while a line runs), busy-run (a search that never
#                 ends), pipe-wait (a line that opens a named pipe no
#                 program writes), remove-folder (the question whether to remove a
#                 folder of the editor's list: the list keeps it), writing
#                 (a run that wrote into a file and a new file, then waits:
#                 the file keeps its old text, the new one is not made).
#   abort-long-plot  a plot of 6e7 points typed, Ctrl+F9 a second later:
#                 a line typed after it runs, the program busy for at most
#                 5 s of processor time meanwhile (well under a second,
#                 which the case prints; before the plot checked for an
#                 abort, nearly a minute).
#   abort-in-long-repaint  the same plot made whole in a run that then
#                 waits; the graph window resized four times (each a
#                 repaint of every point), then Ctrl+F9: as abort-long-plot
#                 (before a repaint drew a long line from a summary, 7 to 10 s).
#   end-in-long-plot  the same plot, SIGTERM a second later: the program
#                 ends with status 0, busy for at most 5 s of processor
#                 time meanwhile.
# A program that does not end within a minute of its request counts as
# hung: one that ends at all ends in moments (README: within 10 s), which
# a busy machine stretches. Where the fault is work that goes on (a long
# plot), the bound is on the program's own processor time, which a busy
# machine hands out more slowly but does not make longer.
# PLOT_POINTS changes the number of points of the long plot (6e7);
# BOUND_SCALE multiplies the long-plot cases' bounds (1), for a program
# built to run slower (the sanitized build).
#   scripts/program-on-a-display.sh PROGRAM CASE
set -euo pipefail
program=$1
case_name=$2
work=$(mktemp -d)
source "$(dirname "$0")/own-processes.sh"
source "$(dirname "$0")/own-display.sh"
display_server=
pids=()
cleanup() {
  for pid in "${pids[@]}"; do
    signal_own CONT "$pid" || true
    signal_own KILL "$pid" || true
    wait "$pid" 2>/dev/null || true
  done
  if [ -n "$display_server" ]; then signal_own TERM "$display_server" || true; fi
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

start_own_display 1024x768 "$work" || fail "no display"

# Runs COMMAND until it succeeds, a tenth of a second apart; status 1 when
# SECONDS pass first.
within() {
  local deadline=$(($(date +%s) + $1))
  shift
  until "$@"; do
    [ "$(date +%s)" -lt "$deadline" ] || return 1
    sleep 0.1
  done
}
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
await_window() { within "$2" window_shown "$1"; }
window_shown() { found_window=$(windows_named "$1" | tail -1); }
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
# Types a line into the command line of $window. The window is given the
# keyboard first: a window that hid had it, and a busy program gives it
# to the one clicked only later, when the keys would have gone nowhere.
type_line() {
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool mousemove --window "$window" 100 370 click 1
  xdotool type --delay 30 "$1"
  xdotool key Return
  sleep 0.5
}
# Waits (bounded, in seconds) until no window that windows_named finds shows.
await_no_window() { within "$2" no_window_shown "$1"; }
no_window_shown() { ! windows_named "$1" > /dev/null; }
# Shows the program editor of $window and gives it the keyboard; its id in $editor.
show_editor() {
  xdotool key --window "$window" F4
  await_window '^ Tarnscript Editor$' 30 || fail "no editor window"
  editor=$found_window
  xdotool windowfocus --sync "$editor" 2>/dev/null || true
  xdotool mousemove --window "$editor" 400 300 click 1
}
# Makes a new program in the editor that has the keyboard and types TEXT into it.
type_new_program() {
  xdotool key ctrl+n
  xdotool type --delay 30 "$1"
}
# Hides the editor $editor with F4, given the keyboard first: the program
# takes the keys in order, so once it is hidden what was typed there is in
# its tab. F4 shows the editor as well as it hides it, and a busy program
# can take it seconds late: it is pressed again only when the editor still
# shows after a bound no late key comes after, for the rare press that
# never arrives.
hide_editor() {
  for _ in 1 2; do
    xdotool windowfocus --sync "$editor" 2>/dev/null || true
    xdotool key F4
    await_no_window '^ Tarnscript Editor$' 30 && return
  done
  fail "the editor did not hide"
}
# Opens the program editor of $window, makes a new program there, types
# TEXT into it and hides the editor again.
edit_new_program() {
  show_editor
  type_new_program "$1"
  hide_editor
}
# The window ids of the last program started, one a line, however many.
all_windows() { windows_named '' || true; }
# Waits (bounded, in seconds) until the last program started shows more
# windows than the count (a menu opened, a dialog shown).
await_more_windows() { within "$2" more_windows_shown "$1"; }
more_windows_shown() { [ "$(all_windows | wc -l)" -gt "$1" ]; }
# Asks the last program started to end, as a logout does: it must end
# with status 0 and keep the text in the Recovered folder the settings
# name.
end_keeps() {
  signal_own TERM "${pids[-1]}" || true
  ended_within "${pids[-1]}" "$end_limit" || fail "still running $end_limit s after SIGTERM"
  [ "$status" -eq 0 ] || fail "status $status after SIGTERM"
  local kept
  kept=$(recovered_folder)
  [ -n "$kept" ] || fail "no Recovered folder named in the settings"
  grep -qF "$1" "$kept"/*.tarn || fail "\"$1\" is not kept in $kept"
}
# Whether process PID holds FILE open.
holds_open() { find "/proc/$1/fd" -lname "$2" 2>/dev/null | grep -q .; }
# The folder the settings name for the texts kept at the last end; empty: none.
recovered_folder() { sed -n 's/^Recovered=//p' "$work/config/quantrel/"*.ini; }
# The processor time a process of this run has spent so far, all its
# threads', in ms (/proc/PID/stat: user and system time in clock ticks);
# status 1 once it has gone.
clock_ticks=$(getconf CLK_TCK)
processor_ms() {
  local stat fields
  { read -r stat < "/proc/$1/stat"; } 2>/dev/null || return 1
  read -ra fields <<< "${stat##*) }"
  echo $(((fields[11] + fields[12]) * 1000 / clock_ticks))
}
# How long an end may take before the program counts as hung (seconds).
end_limit=60
# Waits (bounded, in seconds) for a process to end; its status in $status,
# and in $busy_ms the processor time it spent meanwhile, as last seen.
ended_within() {
  local pid=$1 seconds=$2 first now
  first=$(processor_ms "$pid") || first=0
  busy_ms=0
  for _ in $(seq $((seconds * 10))); do
    own_running "$pid" || break
    if now=$(processor_ms "$pid"); then busy_ms=$((now - first)); fi
    sleep 0.1
  done
  own_running "$pid" && return 1
  status=0
  wait "$pid" || status=$?
}
# A plot whose points take seconds to make and to draw.
long_plot="Plot(Sin, {0, 6, ${PLOT_POINTS:-60000000}})"
bound_scale=${BOUND_SCALE:-1}
history_has() { grep -q "^Cmd_0=$1\$" "$work/config/quantrel/"*.ini 2>/dev/null; }
# A library with s(), which makes the file "stopped", and the routines given.
stop_library() {
  printf "library Stop;\n${1:-}procedure s;\nbegin\n  Close(Open('file://$work/stopped', omWrite))\nend;\nend.\n" \
    > "$work/stop.tarn"
}
# Ctrl+F9, then s() typed again and again until it runs, the program busy
# for at most 5 s of processor time meanwhile (well under a second, which
# it prints with the time on the clock; the typing itself is slow on a
# loaded machine). A line typed while the run goes on is refused, and the
# graph window may lie over the command line by then.
abort_then_line_runs() {
  xdotool key ctrl+F9
  local pressed busy_before
  pressed=$(date +%s%N)
  busy_before=$(processor_ms "${pids[-1]}") || fail "the program ended at Ctrl+F9"
  for _ in $(seq 100); do
    xdotool windowraise "$window"
    xdotool mousemove --window "$window" 100 370 click 1
    xdotool type "s()"
    xdotool key Return
    for _ in $(seq 10); do [ -e "$work/stopped" ] && break 2; sleep 0.02; done
  done
  [ -e "$work/stopped" ] || fail "no line ran after Ctrl+F9"
  local ms=$((($(date +%s%N) - pressed) / 1000000)) busy
  busy=$(($(processor_ms "${pids[-1]}") - busy_before))
  echo "a line ran $ms ms after Ctrl+F9, the program busy $busy ms of them"
  [ "$busy" -le $((5000 * bound_scale)) ] || fail "the program was busy $busy ms before a line ran after Ctrl+F9"
}

case $case_name in
  display-lost)
    start first
    type_line "2+3"
    edit_new_program "{ kept }"
    signal_own TERM "$display_server" || fail "the display server ended before it was ended"
    ended_within "${pids[0]}" "$end_limit" || fail "still running $end_limit s after its display went away"
    [ "$status" -ne 0 ] || fail "status 0 after its display went away"
    history_has "2+3" || fail "the typed line is not in the stored history"
    kept=$(recovered_folder)
    [ -n "$kept" ] || fail "no Recovered folder named in the settings"
    grep -q "{ kept }" "$kept/Untitled1.tarn" || fail "the new program is not kept in $kept"
    ;;
  recovered-once)
    start first
    edit_new_program "{ first }"
    signal_own TERM "${pids[-1]}" || fail "the program ended before it was sent SIGTERM"
    ended_within "${pids[-1]}" "$end_limit" || fail "still running $end_limit s after SIGTERM"
    first=$(recovered_folder)
    [ -n "$first" ] && grep -q "{ first }" "$first/Untitled1.tarn" || fail "the first session's program is not kept"
    start second
    [ -z "$(recovered_folder)" ] || fail "the settings still name $(recovered_folder) after the notice"
    edit_new_program "{ second }"
    signal_own KILL "${pids[-1]}" || fail "the program ended before it was sent SIGKILL"
    # Its claim to be the running copy goes with the process only: a start
    # before that would hand its file over to the dying copy.
    ended_within "${pids[-1]}" "$end_limit" || fail "still running $end_limit s after SIGKILL"
    start third
    [ -z "$(recovered_folder)" ] || fail "the third start finds $(recovered_folder) named"
    ;;
  stale-copy)
    start first
    signal_own STOP "${pids[0]}" || fail "the program ended before it was sent SIGSTOP"
    WINDOW_WAIT=15 start later
    printf 'program P;\nvar h : Integer;\nbegin\n  h := Open(%s, omWrite);\n  WriteStr(h, %s);\n  Close(h);\nend.\n' \
      "'file://$work/handed'" "'ready'" > "$work/handed.tarn"
    signal_own CONT "${pids[0]}" || fail "the program ended before it was sent SIGCONT"
    timeout 10 "$program" "$work/handed.tarn" > "$work/third.log" 2>&1 || fail "a start after the copy ran again was not taken"
    for _ in $(seq 100); do [ -e "$work/handed" ] && break; sleep 0.1; done
    [ -e "$work/handed" ] || fail "the copy that ran again did not run the file handed over"
    ;;
  sigterm)
    start first
    type_line "2+3"
    type_line "Delay(60000)"
    signal_own TERM "${pids[0]}" || fail "the program ended before it was sent SIGTERM"
    ended_within "${pids[0]}" "$end_limit" || fail "still running $end_limit s after SIGTERM"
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
  end-in-save-question)
    start first
    show_editor
    type_new_program "{ asked }"
    # A synthetic key press now and then never reaches a busy program (see
    # hide_editor): pressed again while no question shows; once it shows,
    # it takes the keys.
    for _ in 1 2 3; do
      xdotool key ctrl+F4
      await_window 'Saving Confirmation$' 5 && break
    done
    windows_named 'Saving Confirmation$' > /dev/null || fail "no question about the modified tab"
    end_keeps "{ asked }"
    ;;
  end-in-input)
    start first
    edit_new_program "{ kept }"
    type_line "InputInteger('n', 3)"
    await_window 'Input Integer$' 15 || fail "no input dialog"
    end_keeps "{ kept }"
    ;;
  end-in-save-as)
    start first
    show_editor
    type_new_program "{ kept }"
    xdotool key ctrl+s
    await_window 'Save As$' 15 || fail "no Save As dialog"
    end_keeps "{ kept }"
    ;;
  end-in-context-menu)
    start first
    edit_new_program "{ kept }"
    shown=$(all_windows | wc -l)
    xdotool mousemove --window "$window" 100 370 click 3
    await_more_windows "$shown" 15 || fail "no menu of the command line"
    end_keeps "{ kept }"
    ;;
  end-in-menu-during-run)
    start first
    edit_new_program "{ kept }"
    type_line "Delay(60000)"
    shown=$(all_windows | wc -l)
    xdotool mousemove --window "$window" 100 150 click 3
    await_more_windows "$shown" 15 || fail "no menu of the console"
    end_keeps "{ kept }"
    ;;
  end-in-busy-run)
    sed "s|@WORK@|$work|g" "$(dirname "$0")/../tests/shell/display/flat-search-console.tarn" > "$work/flat.tarn"
    start first "$work/flat.tarn"
    edit_new_program "{ kept }"
    type_line "SimAnnealing(Flat, {1, 1}, {-2, -2}, {2, 2}, {})"
    for _ in $(seq 150); do [ -e "$work/running" ] && break; sleep 0.1; done
    [ -e "$work/running" ] || fail "the search did not start"
    end_keeps "{ kept }"
    ;;
  end-in-pipe-wait)
    mkfifo "$work/pipe"
    start first
    edit_new_program "{ kept }"
    type_line "h := Open('file://$work/pipe', omRead)"
    within 60 holds_open "${pids[-1]}" "$work/pipe" || fail "the line did not open the pipe"
    end_keeps "{ kept }"
    ;;
  end-in-remove-folder)
    mkdir -p "$work/listed"
    printf '[EDITORPARAMS]\nFolderCount=1\nFolder0=%s\n' "$work/listed" >> "$work/config/quantrel/quantrel.ini"
    start first
    show_editor
    type_new_program "{ kept }"
    # The folder's node in the list, then the list's Remove button above
    # it, which a busy program enables only once it has seen the selection:
    # both clicked again while no question shows.
    for _ in 1 2 3; do
      xdotool mousemove --window "$editor" 60 112 click 1
      xdotool mousemove --window "$editor" 88 89 click 1
      await_window ' ?Confirmation$' 5 && break
    done
    windows_named ' ?Confirmation$' > /dev/null || fail "no question about removing the folder"
    end_keeps "{ kept }"
    grep -q "^Folder0=$work/listed\$" "$work/config/quantrel/quantrel.ini" || fail "the folder left the editor's list"
    ;;
  end-in-writing)
    printf 'OLD GOOD CONTENT' > "$work/old.txt"
    printf 'program W;\nvar h, n : Integer;\nbegin\n  h := Open(%s, omWrite);\n  n := Open(%s, omWrite);\n  WriteStr(h, %s); WriteStr(h, %s); WriteStr(n, %s);\n  Close(Open(%s, omWrite));\n  Delay(60000);\nend.\n' \
      "'file://$work/old.txt'" "'file://$work/new.txt'" "'partial '" "'partial '" "'partial '" "'file://$work/writing'" > "$work/writer.tarn"
    start first "$work/writer.tarn"
    for _ in $(seq 150); do [ -e "$work/writing" ] && break; sleep 0.1; done
    [ -e "$work/writing" ] || fail "the writing run did not start"
    signal_own TERM "${pids[-1]}" || fail "the program ended before it was sent SIGTERM"
    ended_within "${pids[-1]}" "$end_limit" || fail "still running $end_limit s after SIGTERM"
    [ "$status" -eq 0 ] || fail "status $status after SIGTERM"
    [ "$(cat "$work/old.txt")" = "OLD GOOD CONTENT" ] || fail "the file holds \"$(cat "$work/old.txt")\""
    [ ! -e "$work/new.txt" ] || fail "the new file was made"
    ;;
  abort-long-plot)
    stop_library
    start first "$work/stop.tarn"
    type_line "$long_plot"
    # With type_line's pause: a second into the plot.
    sleep 0.5
    abort_then_line_runs
    ;;
  abort-in-long-repaint)
    stop_library "procedure p;\nbegin\n  $long_plot;\n  Close(Open('file://$work/plotted', omWrite));\n  Delay(60000)\nend;\n"
    start first "$work/stop.tarn"
    type_line "p()"
    within 600 test -e "$work/plotted" || fail "the plot was not made within 10 minutes"
    await_window '^ 2D Graph$' 10 || fail "no graph window"
    # Each new size repaints every point.
    for size in "600 450" "640 480" "600 450" "640 480"; do
      xdotool windowsize "$found_window" $size
      sleep 0.1
    done
    xdotool windowfocus --sync "$window" 2>/dev/null || true
    abort_then_line_runs
    ;;
  end-in-long-plot)
    start first
    type_line "$long_plot"
    sleep 0.5
    signal_own TERM "${pids[0]}" || fail "the program ended before it was sent SIGTERM"
    sent=$(date +%s%N)
    ended_within "${pids[0]}" "$end_limit" || fail "still running $end_limit s after SIGTERM"
    echo "ended $((($(date +%s%N) - sent) / 1000000)) ms after SIGTERM, busy $busy_ms ms of them"
    [ "$busy_ms" -le $((5000 * bound_scale)) ] || fail "the program was busy $busy_ms ms after SIGTERM"
    [ "$status" -eq 0 ] || fail "status $status after SIGTERM"
    ;;
  *) fail "no such case" ;;
esac
echo "program-on-a-display $case_name: passed"

# Sourced by the display scripts (after scripts/own-processes.sh):
# start_window_manager LOG LIMIT WM [ARG...] starts the window manager WM
# on the current display, its output in LOG, and returns once it is ready,
# with its process id in $wm; it exits with the reason when WM ends at its
# start or is not ready within LIMIT seconds.

# The window manager is ready once it names itself on the root window and
# lists there what it supports, activation among it (xdotool asks for it
# before it activates a window or tells the active one); it names itself a
# moment before it lists.
window_manager_ready() {
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' &&
    xprop -root _NET_SUPPORTED 2>/dev/null | grep -qw _NET_ACTIVE_WINDOW
}

start_window_manager() {
  local log=$1 limit=$2 name=$3
  shift 2
  local deadline=$(($(date +%s%N) + limit * 1000000000))
  "$@" > "$log" 2>&1 &
  wm=$!
  until window_manager_ready; do
    if ! own_running "$wm"; then
      echo "the window manager $name ended at its start" >&2
      cat "$log" >&2
      exit 1
    fi
    if [ "$(date +%s%N)" -gt "$deadline" ]; then
      echo "the window manager $name was not ready within $limit s" >&2
      exit 1
    fi
    sleep 0.05
  done
}

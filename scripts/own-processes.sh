# Sourced by the display scripts: they signal only processes they started
# and that are still theirs. Once a child has ended, the shell takes its
# status and the id is free; on a busy machine ids come round again within
# minutes, and a signal sent by a kept id would reach another run's
# display server, window manager or program.

# Whether PID is still a child of this script's shell (an ended child not
# yet taken counts: a signal cannot harm it). Read from /proc without a
# process of its own: waiting loops ask it many times a second.
own_running() {
  local stat parent
  { read -r stat < "/proc/$1/stat"; } 2>/dev/null || return 1
  # After the command's name, which may hold spaces: the state, the parent.
  read -r _ parent _ <<< "${stat##*) }"
  [ "$parent" = "$$" ]
}

# Sends SIGNAL to PID while it is this script's own; status 1 when not.
signal_own() {
  own_running "$2" && kill "-$1" "$2" 2>/dev/null
}

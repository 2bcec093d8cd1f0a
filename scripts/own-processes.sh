# Sourced by the display scripts: they signal only processes they started
# and that are still theirs. Once a child has ended, the shell takes its
# status and the id is free; on a busy machine ids come round again within
# minutes, and a signal sent by a kept id would reach another run's
# display server, window manager or program.

# Sets $process_state, $process_parent and $process_flags from
# /proc/PID/stat, without a process of its own: waiting loops ask many
# times a second. Status 1 when there is no such process.
read_process() {
  local stat
  { read -r stat < "/proc/$1/stat"; } 2>/dev/null || return 1
  # After the command's name, which may hold spaces: the state, the parent,
  # the group, the session, the terminal and its group, the flags.
  read -r process_state process_parent _ _ _ _ process_flags _ <<< "${stat##*) }"
}

# Whether PID is still a child of this script's shell (an ended child not
# yet taken counts: a signal cannot harm it).
own_running() {
  read_process "$1" && [ "$process_parent" = "$$" ]
}

# Whether PID is a child of this script's shell that has not ended yet.
own_alive() {
  own_running "$1" && [ "$process_state" != Z ]
}

# Sends SIGNAL to PID while it is this script's own; status 1 when not.
# A child that has not yet started its command (forked, not yet executed:
# the kernel's PF_FORKNOEXEC) is still a copy of this script: until bash
# resets them there, it has the script's EXIT trap and bash's handlers for
# the signals that end a shell, and one of those caught there runs the
# script's clean-up in the copy, while the script goes on. Such a child is
# ended with SIGKILL, which nothing catches; none of its command has run.
signal_own() {
  own_running "$2" || return 1
  local signal=$1
  if ((process_flags & 0x40)); then
    case "$signal" in CONT | STOP | KILL) ;; *) signal=KILL ;; esac
  fi
  kill "-$signal" "$2" 2>/dev/null
}

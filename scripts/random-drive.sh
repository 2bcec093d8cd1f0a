#!/usr/bin/env bash
# Drives the program with seeded random input (build/bin/random-driver) on
# fresh seeds, one after another, until MINUTES have passed: each seed on
# an Xvfb display of its own, where the driver starts openbox, with ACTIONS
# actions (default 300), and checks every 40 actions and at the end of
# each that typed keys land and show (a line typed at the command line and
# a program in the editor run, the editor's caret blinks after a deletion
# of a selection, Tab changes what the active window shows). Prints each
# seed's result and, at the end, the seeds, actions and faults. It stops at
# the first fault (a crash, a sanitizer report, a hang, a lost program, a
# lost line, a hidden caret, a Tab that shows nothing) and names the
# folder that keeps its steps (steps.txt, to replay with the driver's
# --from-file) and the program's log. With --sanitize, the program is the
# sanitized build's, under the project's sanitizer options.
# FIRST_SEED defaults to the clock's seconds, so that each run tries new
# seeds.
# WITHOUT passes the driver a list of actions to leave out (--without).
# The driver keeps the program's file dialogs from your files (as root it
# runs the program as nobody, as anyone else it confines it with
# Landlock): when it cannot, or cannot run at all, this stops with its
# reason.
#   scripts/random-drive.sh MINUTES [--sanitize] [FIRST_SEED]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -lt 1 ]; then
  echo "usage: scripts/random-drive.sh MINUTES [--sanitize] [FIRST_SEED]" >&2
  exit 2
fi
minutes=$1
shift
build="$root/build"
build_options=()
if [ "${1:-}" = "--sanitize" ]; then
  shift
  build="$root/build-asan"
  build_options=(--sanitize)
fi
seed=${1:-$(date +%s)}
actions=${ACTIONS:-300}
driver_options=(--actions "$actions")
if [ -n "${WITHOUT:-}" ]; then driver_options+=(--without "$WITHOUT"); fi

"$root/scripts/build.sh" "${build_options[@]}" quantrel random-driver
if [ ${#build_options[@]} -gt 0 ]; then source "$root/scripts/sanitizer-options.sh"; fi

start=$(date +%s)
end=$((start + minutes * 60))
seeds=0
done_actions=0
output=$(mktemp)
trap 'rm -f "$output"' EXIT
while [ "$(date +%s)" -lt "$end" ]; do
  status=0
  "$root/scripts/own-display.sh" 1280x1024 \
    "$build/bin/random-driver" "$build/bin/quantrel" --seed "$seed" "${driver_options[@]}" > "$output" 2>&1 ||
    status=$?
  cat "$output"
  if [ "$status" -eq 0 ]; then
    seeds=$((seeds + 1))
    done_actions=$((done_actions + actions))
  elif [ "$status" -eq 2 ] || [ "$status" -eq 77 ]; then
    exit "$status"
  else
    # The actions done before the fault: "seed S, action N of M".
    reached=$(sed -n 's/^seed [0-9]*, .*action \([0-9]*\) of .*/\1/p' "$output")
    echo "totals: $((seeds + 1)) seeds, $((done_actions + ${reached:-0})) actions, 1 fault" \
         "in $((($(date +%s) - start) / 60)) minutes"
    folder=$(sed -n "s/^the run's files are kept in //p" "$output")
    echo "the fault's steps and the program's log: ${folder:-see above}"
    exit 1
  fi
  seed=$((seed + 1))
done
echo "totals: $seeds seeds, $done_actions actions, 0 faults in $minutes minutes"

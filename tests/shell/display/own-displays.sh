#!/usr/bin/env bash
# Eight displays started at once through scripts/own-display.sh, each of a
# width of its own; on each, two clients connect and disconnect over and
# over at once. Every connection must reach its own display: none may find
# no server, another run's, or one that dropped it while resetting.
#   tests/shell/display/own-displays.sh
set -uo pipefail
if [ "${1:-}" = clients ]; then
  width=$2
  client() {
    for _ in $(seq 50); do
      xwininfo -root 2>&1 | grep -q "Width: $width\$" || echo "a client of the display $width wide, $DISPLAY, failed"
    done
  }
  client &
  client
  wait
  exit 0
fi
root=$(cd "$(dirname "$0")/../../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
runs=()
for width in $(seq 801 808); do
  "$root/scripts/own-display.sh" "${width}x600" "$0" clients "$width" > "$work/$width.log" 2>&1 &
  runs+=($!)
done
wait "${runs[@]}"
if grep -q . "$work"/*.log; then
  sort "$work"/*.log | uniq -c >&2
  exit 1
fi
echo "own-displays: 8 displays, 800 connections, each to its own display"

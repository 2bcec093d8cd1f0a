#!/usr/bin/env bash
# scripts/run-until-marker.sh ends the processes an input starts, however
# soon after its start each is ended, and cleans up once, after the run:
# until then its program runs and its folder stays, and once it has ended
# no process of its own is left. A script of a few lines stands in for the
# program; no display is needed (with no window to answer, each input line
# counts as handled at once).
#   tests/shell/display/run-cleans-up-once.sh
set -euo pipefail
root=$(cd "$(dirname "$0")/../../.." && pwd)
export RESULTS
RESULTS=$(mktemp -d)
trap 'rm -rf "$RESULTS"' EXIT

# Says that it runs, and that it ended when SIGTERM ends it, with status 0
# as the program's end.
cat > "$RESULTS/stand-in" <<'STAND_IN'
#!/usr/bin/env bash
echo running
sleep infinity &
trap 'kill $!; wait $!; echo ended; exit 0' TERM
wait
STAND_IN
chmod +x "$RESULTS/stand-in"

# Each process is ended at once after its start; after each, the program
# still runs in the run's folder, never ended.
for _ in $(seq 25); do
  echo 'start sleep 1000'
  echo 'end'
  echo 'run grep -qx running program.log && ! grep -qx ended program.log'
done > "$RESULTS/input"
echo 'after [ "$(grep -cx ended program.log)" = 1 ] && pwd > "$RESULTS/work"' >> "$RESULTS/input"

# Every process of the run carries this in its environment.
mark="RUN_CLEANS_UP_ONCE=$$"
if ! START=none env -u DISPLAY "$mark" "$root/scripts/run-until-marker.sh" "$RESULTS/stand-in" "" "$RESULTS/input"; then
  echo "run-cleans-up-once: the run failed: its program or its folder went before its end" >&2
  exit 1
fi
work=$(cat "$RESULTS/work")
if [ -e "$work" ]; then
  echo "run-cleans-up-once: the run's folder $work is still there after the run" >&2
  exit 1
fi
left=$(grep -lsxzF "$mark" /proc/[0-9]*/environ | cut -d/ -f3) || true
if [ -n "$left" ]; then
  echo "run-cleans-up-once: the run left processes of its own behind:" >&2
  ps -o pid=,args= -p "$(echo $left | tr ' ' ,)" >&2 || true
  exit 1
fi

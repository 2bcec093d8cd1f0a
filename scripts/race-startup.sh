#!/usr/bin/env bash
# Races the program's start against a bare Qt window (tools/bare-window),
# N rounds (default 15), each round one start of each in turn, each on its
# own private Xvfb display, with fresh settings. Reports the medians of the
# time from the start to the visible (mapped) window, of both, and of
# Quantrel's start to a ready console (the marker scripts/time-startup.sh
# waits for), and their ratios to the bare window's time.
#   scripts/race-startup.sh [N]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
rounds=${1:-15}
"$root/scripts/build.sh" quantrel bare-window startup-timer >/dev/null
bin=$root/build/bin
work=$(mktemp -d)
servers=()
cleanup() {
  for server in "${servers[@]}"; do kill "$server" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

# A private display; its number in the named variable.
start_display() {
  local fd_file="$work/display-$1"
  exec {fd}<> "$fd_file"
  Xvfb -displayfd "$fd" -screen 0 1024x768x24 -dpi 96 -nolisten tcp > "$work/xvfb-$1.log" 2>&1 &
  servers+=($!)
  for _ in $(seq 100); do [ -s "$fd_file" ] && break; sleep 0.05; done
  [ -s "$fd_file" ] || { echo "race-startup: Xvfb did not start" >&2; exit 1; }
  printf -v "$2" ':%s' "$(head -1 "$fd_file")"
}
start_display bare bare_display
start_display quantrel quantrel_display
export QT_QPA_PLATFORM=xcb QT_FONT_DPI=96

# Fresh settings and desktop-data folders for one start.
fresh_folders() {
  rm -rf "$work/run"
  mkdir -p "$work/run/config" "$work/run/data" "$work/run/runtime"
  chmod 700 "$work/run/runtime"
  export XDG_CONFIG_HOME="$work/run/config" XDG_DATA_HOME="$work/run/data" XDG_RUNTIME_DIR="$work/run/runtime"
}

race_bare() {
  fresh_folders
  DISPLAY=$bare_display "$bin/startup-timer" "Bare window" "$bin/bare-window" | awk '/^visible/ { print "bare", $2 }'
}

# The file of scripts/run-until-marker.sh: a few console lines, then the marker.
race_quantrel() {
  fresh_folders
  cat > "$work/run/show.tarn" <<TARN
program Show;
var h : Integer;
begin
  Write('Quantrel on a display');
  Write(6 * 7);
  h := Open('file://$work/run/marker', omWrite);
  WriteStr(h, 'ready');
  Close(h);
end.
TARN
  DISPLAY=$quantrel_display "$bin/startup-timer" --marker "$work/run/marker" " Quantrel" "$bin/quantrel" \
    "$work/run/show.tarn" | awk '{ print "quantrel-" $1, $2 }'
}

# Warm caches (fonts, libraries) before the first counted round.
race_bare > /dev/null
race_quantrel > /dev/null
for ((i = 0; i < rounds; i++)); do
  if ((i % 2 == 0)); then race_bare; race_quantrel; else race_quantrel; race_bare; fi
done > "$work/times"

median() {
  awk -v kind="$1" '$1 == kind { print $2 }' "$work/times" | sort -n |
    awk '{ t[++n] = $1 } END { if (n == 0) exit 1; print n % 2 ? t[(n + 1) / 2] : (t[n / 2] + t[n / 2 + 1]) / 2 }'
}
bare=$(median bare)
visible=$(median quantrel-visible)
ready=$(median quantrel-ready)
echo "$rounds rounds, medians from the start:"
awk -v bare="$bare" -v visible="$visible" -v ready="$ready" 'BEGIN {
  printf "  bare Qt window visible:   %6s ms\n", bare
  printf "  Quantrel window visible:  %6s ms  (%.2f x the bare window)\n", visible, visible / bare
  printf "  Quantrel console ready:   %6s ms  (%.2f x the bare window)\n", ready, ready / bare
}'

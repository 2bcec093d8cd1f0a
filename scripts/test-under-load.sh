#!/usr/bin/env bash
# Runs a test program whole and shuffled, N times, while every core of a set
# is busy with CPU hogs (twice as many as cores), as on a small, busy CI
# machine; the program runs on the same cores. Reports each run's seed,
# result, time and failed tests; exits non-zero when a run failed.
#   scripts/test-under-load.sh [--cores LIST] [--runs N] [--seed FIRST] PROGRAM [ARGUMENT...]
# LIST is taskset's (e.g. 6,7 or 0-3; default: every core); the seeds are
# FIRST, FIRST+1, ... (default: one drawn at random). ARGUMENTs go to the
# program, e.g. --gtest_filter=Suite.*. A sanitized program (build-asan/)
# runs with the options of scripts/test.sh --sanitize.
set -euo pipefail
cores="0-$(($(nproc) - 1))"
runs=3
seed=$((RANDOM % 10000 + 1))
while [ $# -gt 0 ]; do
  case "$1" in
    --cores) cores="$2"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    --seed) seed="$2"; shift 2 ;;
    *) break ;;
  esac
done
if [ $# -eq 0 ]; then
  echo "usage: $0 [--cores LIST] [--runs N] [--seed FIRST] PROGRAM [ARGUMENT...]" >&2
  exit 2
fi
program=$(realpath "$1")
shift
# A sanitized program runs as scripts/test.sh --sanitize runs it.
source "$(dirname "$0")/sanitizer-options.sh"
# A temporary folder below the build, as CTest gives the programs.
export QUANTREL_TEST_TMP="${QUANTREL_TEST_TMP:-$(dirname "$(dirname "$program")")/test-tmp}"

core_count=$(taskset -c "$cores" nproc)
hogs=()
stop_hogs() { for pid in "${hogs[@]}"; do kill "$pid" 2>/dev/null || true; done; }
trap stop_hogs EXIT
for ((i = 0; i < 2 * core_count; i++)); do
  taskset -c "$cores" bash -c 'while :; do :; done' &
  hogs+=($!)
done
echo "$(basename "$program"): $runs runs on cores $cores beside ${#hogs[@]} hogs"

output=$(mktemp)
failed=0
for ((run = 0; run < runs; run++)); do
  s=$((seed + run))
  start=$(date +%s)
  if taskset -c "$cores" "$program" --gtest_shuffle --gtest_random_seed="$s" "$@" >"$output" 2>&1; then
    result=passed
  else
    result="FAILED (exit $?)"
    failed=$((failed + 1))
  fi
  echo "seed $s: $result in $(($(date +%s) - start)) s"
  grep -E '^\[  FAILED  \] [^ ]+\.[^ ]+' "$output" | sed -E 's/ \([0-9]+ ms\)$//' | sort -u | sed 's/^/  /' || true
  if [ "$result" != passed ]; then
    ! grep -q '^\[  FAILED  \]' "$output" && tail -n 20 "$output" | sed 's/^/  | /'
    kept=$(mktemp --suffix=.log "${TMPDIR:-/tmp}/$(basename "$program")-seed$s.XXXXXX")
    cp "$output" "$kept"
    echo "  output: $kept"
  fi
done
rm -f "$output"
echo "$((runs - failed)) of $runs runs passed"
[ "$failed" -eq 0 ]

#!/usr/bin/env bash
# Installs what is needed, then configures and builds into build/ (Release,
# assertions kept): every target, or only those named. With --sanitize, the
# build goes into build-asan/, compiled by clang (the normal build's is
# gcc, so code that either compiler rejects cannot land) with
# AddressSanitizer and UndefinedBehaviorSanitizer.
#   scripts/build.sh [--sanitize] [TARGET...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
options=()
deps=()
if [ "${1:-}" = "--sanitize" ]; then
  shift
  build="$root/build-asan"
  options=(-DQUANTREL_SANITIZE=ON -DCMAKE_CXX_COMPILER=clang++)
  deps=(--clang)
fi
"$root/scripts/install-deps.sh" "${deps[@]}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "${options[@]}" >/dev/null
if [ $# -gt 0 ]; then set -- --target "$@"; fi
cmake --build "$build" -j "$(nproc)" "$@"

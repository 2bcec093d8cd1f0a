#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test. With --sanitize, the
# tests run from the sanitized build in build-asan/, where a memory error, a
# leak or undefined behaviour fails the test that met it.
#   scripts/test.sh [--sanitize]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build"
if [ "${1:-}" = "--sanitize" ]; then
  build="$root/build-asan"
  "$root/scripts/build.sh" --sanitize
  source "$root/scripts/sanitizer-options.sh"
else
  "$root/scripts/build.sh"
fi
cd "$build"
# A test program's watchdog fails a case that hangs, by name; every other
# test has a limit of its own or this one, so that no hang holds the run
# until CI gives up on it.
ctest --output-on-failure --timeout 300 -j "$(nproc)"

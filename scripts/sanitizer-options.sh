# The sanitizers' options for the sanitized test programs, sourced by the
# scripts that run them: a memory error, a leak or undefined behaviour
# fails the test that met it; the known faults of system libraries are
# suppressed by library (tests/sanitizer). A program built without
# sanitizers ignores them.
sanitizer_lists="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)/tests/sanitizer"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1:suppressions=$sanitizer_lists/asan.supp"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$sanitizer_lists/leaks.supp:print_suppressions=0"

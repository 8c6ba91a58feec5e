#!/usr/bin/env bash
# Runs a cross-built test under Wine for ctest (the toolchain's emulator).
# The output passes through a file: Wine's own processes that a test starts,
# such as the desktop's explorer, inherit the file and not ctest's pipe, on
# which ctest would otherwise wait until they end, long after the test.
set -u
output=$(mktemp "${TMPDIR:-/tmp}/wine-run.XXXXXX")
trap 'rm -f "$output"' EXIT
status=0
wine "$@" >"$output" 2>&1 </dev/null || status=$?
cat "$output"
exit "$status"

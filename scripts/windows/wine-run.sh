#!/usr/bin/env bash
# Runs a cross-built test under Wine for ctest (the toolchain's emulator).
# The output passes through a file: Wine's own processes that a test starts,
# such as the desktop's explorer, inherit the file and not ctest's pipe, on
# which ctest would otherwise wait until they end, long after the test.
# Wine's launcher now and then fails to start a program at all ("ShellExecuteEx
# failed", before the test's first line); such a run is started once more. A
# test that ran and failed is never run again.
set -u
# shellcheck source=SCRIPTDIR/../common.sh
source "$(dirname "${BASH_SOURCE[0]}")/../common.sh"
common_init wine-run
output=$work/output
for attempt in 1 2; do
    status=0
    wine "$@" >"$output" 2>&1 </dev/null || status=$?
    [[ $status -ne 0 && $attempt -eq 1 ]] && grep -qa '^ShellExecuteEx' "$output" || break
    echo "wine-run.sh: Wine did not start $1; starting it once more" >&2
done
cat "$output"
exit "$status"

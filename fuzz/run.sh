#!/usr/bin/env bash
# Builds save_fuzzer with clang and runs it for a bounded time.
#   fuzz/run.sh [SECONDS] [BUILD_DIR]
# SECONDS defaults to 60; BUILD_DIR to build-fuzz beside the sources. The
# corpus is kept in BUILD_DIR/corpus, so a later run goes on from it, and an
# input that breaks a promise is written to BUILD_DIR.
set -euo pipefail

seconds="${1:-60}"
source_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build_dir="${2:-$source_dir/build-fuzz}"

CC=clang CXX=clang++ cmake -S "$source_dir" -B "$build_dir" -G Ninja \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVO_FUZZ=ON -DTAVO_SANITIZE=ON -DTAVO_TESTS=OFF >/dev/null
cmake --build "$build_dir" --target save_fuzzer -- -j2

mkdir -p "$build_dir/corpus"
log="$build_dir/fuzz.log"
status=0
"$build_dir/fuzz/save_fuzzer" -max_total_time="$seconds" -artifact_prefix="$build_dir/" "$build_dir/corpus" >"$log" 2>&1 ||
  status=$?

runs="$(grep -Eo 'Done [0-9]+ runs' "$log" | grep -Eo '[0-9]+' || true)"
if [[ $status -ne 0 || -z "$runs" ]]; then
  tail -n 40 "$log"
  echo "save_fuzzer failed (exit status $status); the whole log is in $log" >&2
  exit 1
fi
echo "save_fuzzer: $runs executions in $seconds s"

#!/usr/bin/env bash
# Builds and runs every test of the project, from nothing:
#  1. the Linux build: core, tavo, every window's logic headless, the Qt
#     windows on real widgets (offscreen), the benchmarks compiled;
#  2. the browser suite in Chromium, Firefox and WebKitGTK, with screenshots;
#  3. the same tests built with AddressSanitizer and UndefinedBehaviorSanitizer;
#  4. the save fuzzer for a bounded time (FUZZ_SECONDS, default 60);
#  5. each Linux program as a real X window under Xvfb, with screenshots;
#  6. the Windows programs cross-built with mingw-w64, their tests under Wine,
#     the dialog tests again at 144 and 192 DPI, with screenshots;
#  7. the release artefacts (scripts/package.sh into build/release/): the
#     Debian package checked by lintian and appstreamcli, installed, its
#     programs started and removed again; the Windows zips unpacked and their
#     programs started under Wine, tavo.exe compared with the Linux tavo of
#     step 1; the web zip compared with the site.
# Screenshots land in build/artifacts/.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
jobs=$(nproc)
artifacts=build/artifacts

step() { printf '\n=== %s (%s)\n' "$1" "$(date +%T)"; }

step "installing what is missing"
scripts/install-deps.sh

step "Linux build and tests"
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTAVO_BENCH=ON
cmake --build build/test --parallel "$jobs"
ctest --test-dir build/test --output-on-failure --parallel "$jobs"

step "browser suite in Chromium, Firefox and WebKit"
# The tests compare with build/test's web_native_player.
JOBS=$jobs scripts/web/build-site.sh build/web/site
scripts/web/browser-tests.sh build/web/site "$artifacts/web"

step "tests with AddressSanitizer and UndefinedBehaviorSanitizer"
cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVO_SANITIZE=ON
cmake --build build/sanitize --parallel "$jobs"
ASAN_OPTIONS=detect_leaks=1 ctest --test-dir build/sanitize --output-on-failure --parallel "$jobs"

step "fuzzing loads, edits and saves"
fuzz/run.sh "${FUZZ_SECONDS:-60}" "$root/build/fuzz"

step "Linux programs as real windows under Xvfb"
scripts/linux/xvfb-smoke.sh build/test "$artifacts/linux"

step "Windows programs under Wine"
scripts/windows/build-and-test.sh build/windows "$artifacts/windows"

step "release artefacts: the Debian package installed, the Windows zips under Wine"
JOBS=$jobs scripts/package.sh build/release
(cd build/release && sha256sum --check --quiet SHA256SUMS)
scripts/linux/deb-test.sh build/release/*.deb
scripts/windows/zip-test.sh build/release build/test/tavo/tavo
scripts/web/zip-test.sh build/release build/web/site

step "every test passed"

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
#
# Each configuration is built once: the Linux and the 64-bit Windows builds
# are the release's (scripts/release.sh, in build/package/), so the release is
# made from the programs the tests ran, and the web zip from the site the
# browser suite ran. Stages that mostly wait (for browsers, Wine, an X
# server) run beside stages that compute; each such stage's output is shown
# when it ends, and kept in build/logs/. The run ends with a table of the
# stages and their times, and how much of the run the machine's cores were
# busy.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd -P)
cd "$root"
# shellcheck source=SCRIPTDIR/release.sh
source scripts/release.sh
jobs=$(nproc)
artifacts=build/artifacts
logs=build/logs
linux=$release_dir/linux
win64=$release_dir/win64
site=build/web/site

# ---------------------------------------------------------------------------
# Stages, timed. `run_stage NAME FUNCTION` runs a stage here; `start_stage NAME
# FUNCTION` starts it beside what follows, and `finish_stage NAME FUNCTION`
# waits for it. Each stage's row in the table: when it started, counted from
# the start of the run, how long it took, and the processor time its
# programs took, on all cores (minutes:seconds): the machine has $jobs cores,
# so a stage that takes more than its time again in processor time slowed
# what ran beside it.

stage_rows=()
now() { date +%s; }
# The time every core of the machine was busy (user, nice, system and
# interrupts, from /proc/stat), in seconds: every process's, those that no
# stage waits for included (a browser's renderers, Wine's server), which the
# stages' own processor time leaves out.
machine_busy() { awk -v hz="$(getconf CLK_TCK)" '/^cpu / { printf "%d\n", ($2 + $3 + $4 + $7 + $8) / hz }' /proc/stat; }
run_start=$(now)
run_busy_start=$(machine_busy)
rm -rf "$logs"
mkdir -p "$logs"

clock() { printf '%d:%02d' $(($1 / 60)) $(($1 % 60)); }

add_row() {  # name start end cpu-seconds
    stage_rows+=("$(printf '%-70s %6s %6s %6s' "$1" "$(clock $(($2 - run_start)))" "$(clock $(($3 - $2)))" "$(clock "$4")")")
}

# The processor seconds (user and system) of the ended children of the shell
# that calls it, written to FILE: `times` only counts in the shell itself,
# never in a subshell such as $(...).
children_cpu_to() {  # file
    times >"$1.times"
    awk 'NR == 2 { split($1, u, /[ms]/); split($2, s, /[ms]/); printf "%d\n", u[1] * 60 + u[2] + s[1] * 60 + s[2] }' \
        "$1.times" >"$1"
}

declare -A stage_pid stage_start
# On the way out: the stages still running beside are ended, and the table
# shows every stage that ended.
end_of_run() {
    local status=$? name
    for name in "${!stage_pid[@]}"; do
        pkill -TERM -P "${stage_pid[$name]}" 2>/dev/null || true
        kill "${stage_pid[$name]}" 2>/dev/null || true
    done
    printf '\n%-70s %6s %6s %6s\n' stage start time cpu
    local row
    for row in "${stage_rows[@]}"; do printf '%s\n' "$row"; done
    children_cpu_to "$logs/total.cpu"
    local span=$(($(now) - run_start)) busy=$(($(machine_busy) - run_busy_start))
    printf '%-70s %6s %6s %6s\n' total "" "$(clock "$span")" "$(clock "$(<"$logs/total.cpu")")"
    printf "the machine's %d cores: busy %s of the %s they had in %s (%d %%)\n" "$jobs" "$(clock "$busy")" \
        "$(clock $((span * jobs)))" "$(clock "$span")" $((100 * busy / (span * jobs > 0 ? span * jobs : 1)))
    [[ $status -eq 0 ]] || echo "test-all: FAILED (exit status $status)"
}
trap end_of_run EXIT

heading() { printf '\n=== %s (%s)\n' "$1" "$(date +%T)"; }

# A stage here runs in a subshell of its own, which counts only its own
# processor time: this shell also counts that of the stages beside, as they
# end. It runs at a lower priority than the stages beside, which mostly wait:
# a browser or Wine that wakes up gets a core at once instead of after a
# compiler's turn (under Wine the dialog tests took four times as long beside
# a build at the same priority), and what computes loses no work.
lower_priority() { renice -n 10 -p "$BASHPID" >/dev/null; }

run_stage() {  # name function
    local start
    start=$(now)
    heading "$1"
    (lower_priority; "$2"; children_cpu_to "$logs/$2.cpu")
    add_row "$1" "$start" "$(now)" "$(<"$logs/$2.cpu")"
}

start_stage() {  # name function [computes]
    heading "$1: started beside what follows, its output in $logs/$2.log"
    stage_start[$1]=$(now)
    # The end and the processor time are written however the stage ends. The
    # names are put in now: a stage that exits inside one of its functions
    # would find that function's arguments in $2.
    (
        # shellcheck disable=SC2064
        trap "now >'$logs/$2.end'; children_cpu_to '$logs/$2.cpu'" EXIT
        [[ ${3:-} != computes ]] || lower_priority
        "$2"
    ) >"$logs/$2.log" 2>&1 &
    stage_pid[$1]=$!
}

# A stage that computes, beside the others: at run_stage's priority.
start_computing_stage() { start_stage "$1" "$2" computes; }

finish_stage() {  # name function
    local status=0
    wait "${stage_pid[$1]}" || status=$?
    unset "stage_pid[$1]"
    heading "$1: ended"
    cat "$logs/$2.log"
    if [[ $status -ne 0 ]]; then
        add_row "$1 (beside, FAILED)" "${stage_start[$1]}" "$(<"$logs/$2.end")" "$(<"$logs/$2.cpu")"
        echo "test-all: $1 failed" >&2
        exit 1
    fi
    add_row "$1 (beside)" "${stage_start[$1]}" "$(<"$logs/$2.end")" "$(<"$logs/$2.cpu")"
}

# ---------------------------------------------------------------------------
# The stages.

install() { scripts/install-deps.sh all; }

# The browser suite compares with the Linux build's web_native_player: built
# first, so that the suite starts before the rest of the Linux build.
native_player() {
    release_configure linux "$linux" -DTAVO_BENCH=ON
    release_build "$linux" --parallel "$jobs" --target web_native_player
}

linux_build_and_tests() {
    release_build "$linux" --parallel "$jobs"
    ctest --test-dir "$linux" --output-on-failure --parallel "$jobs"
}

xvfb_smoke() {
    scripts/linux/xvfb-smoke.sh "$linux" "$artifacts/linux"
    scripts/linux/screen-reader-test.sh "$linux"
}

web_site() { JOBS=$jobs scripts/web/build-site.sh "$site"; }

# The tests compare with the Linux build's web_native_player. The suite runs
# on one core: a browser's threads spread over both cores made each core
# flush the other's address-space caches whenever memory was given back, and
# Chromium's run took 232 s of processor time so, 199 s on one core.
browser_suite() {
    WEB_NATIVE_PLAYER=$linux/tests/web/web_native_player taskset --cpu-list 0 \
        scripts/web/browser-tests.sh "$site" "$artifacts/web"
}

# Built with clang, as the fuzzer is: it builds this in half gcc's processor
# time, and its warnings are a second compiler's. Only what the tests run is
# built: the programs' windows are the Linux build's.
sanitizers() {
    CC=clang CXX=clang++ cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTAVO_SANITIZE=ON >/dev/null
    cmake --build build/sanitize --parallel "$jobs" --target test_programs
    ASAN_OPTIONS=detect_leaks=1 ctest --test-dir build/sanitize --output-on-failure --parallel "$jobs"
}

fuzzing() { fuzz/run.sh "${FUZZ_SECONDS:-60}" "$root/build/fuzz"; }

# The 64-bit Windows build, its tests included; build-and-test.sh then finds
# it built.
windows_build() {
    release_configure win64 "$win64" -DTAVO_TESTS=ON
    release_build "$win64" --parallel "$jobs"
}

windows_tests() { JOBS=$jobs scripts/windows/build-and-test.sh "$win64" "$artifacts/windows"; }

# The 32-bit Windows build, which only the release has: its programs.
windows_32_build() { JOBS=$jobs release_make win32 TavoSaveEditor mmTavoSaveEditor KCheatFile tavo; }

# The release from the builds above (package.sh finds them built).
release() {
    JOBS=$jobs scripts/package.sh build/release
    (cd build/release && sha256sum --check --quiet SHA256SUMS)
}

deb_test() { scripts/linux/deb-test.sh build/release/*.deb; }

zip_tests() {
    scripts/windows/zip-test.sh build/release "$linux/tavo/tavo"
    scripts/web/zip-test.sh build/release "$site"
}

# What computes runs here, one stage after another on every core, and the
# sanitizers' build and tests beside it (a build alone left a core idle while
# it linked or ran a long test); what mostly waits starts beside them as soon
# as what it needs is built.
run_stage "installing what is missing" install
# The browser suite, the longest of the stages that wait, starts first. Its
# engines run one after another (WebKitGTK's web process has crashed now and
# then while a module started on busy cores, which ends the driver's session:
# the suite opens the page again in a new browser then).
run_stage "browser version built" web_site
run_stage "the browser suite's native player (Linux build)" native_player
start_stage "browser suite in Chromium, Firefox and WebKit" browser_suite
run_stage "Linux build and tests" linux_build_and_tests
start_stage "Linux programs as real windows under Xvfb" xvfb_smoke
start_computing_stage "tests with AddressSanitizer and UndefinedBehaviorSanitizer" sanitizers
run_stage "Windows programs built (64-bit)" windows_build
finish_stage "Linux programs as real windows under Xvfb" xvfb_smoke
start_stage "Windows programs under Wine, at 96, 144 and 192 DPI" windows_tests
# The fuzzer runs for a bounded time: at the lower priority it made a
# quarter of the executions, so it keeps the priority of the stages that wait.
start_stage "fuzzing loads, edits and saves (one core, bounded time)" fuzzing
run_stage "Windows programs built (32-bit, for the release)" windows_32_build
run_stage "release files made from the builds above" release
start_stage "Debian package: lintian, installed, its programs, removed" deb_test
run_stage "zips: the Windows programs under Wine, the web zip" zip_tests
finish_stage "Debian package: lintian, installed, its programs, removed" deb_test
finish_stage "browser suite in Chromium, Firefox and WebKit" browser_suite
finish_stage "Windows programs under Wine, at 96, 144 and 192 DPI" windows_tests
finish_stage "tests with AddressSanitizer and UndefinedBehaviorSanitizer" sanitizers
finish_stage "fuzzing loads, edits and saves (one core, bounded time)" fuzzing
heading "every test passed"

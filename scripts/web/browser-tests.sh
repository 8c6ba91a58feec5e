#!/usr/bin/env bash
# Runs the browser suite, tests/web/*.test.mjs under node's test runner, in
# Debian's Chromium, Firefox ESR and WebKitGTK (MiniBrowser), on the built
# site:
#
#   scripts/web/browser-tests.sh [SITE_DIR] [OUT_DIR]
#                     (default: build/web/site, screenshots into build/artifacts/web)
#
# WebKit's MiniBrowser has no headless mode: it runs on a private Xvfb server.
# Each browser downloads into a folder of its own under a temporary folder.
# The windows of the rule tests are built first, with the site's module
# build. WEB_ENGINES=chromium,firefox narrows the engines; extra arguments after
# "--" go to node (--test-name-pattern=..., say).
#
# Each engine runs the suite in a node process of its own (WEB_JOBS of them
# at a time, default one; see below). The tests that drive no browser run in
# each. Each engine's output is shown when it ends, with its time.
#
# Debian packages: chromium firefox-esr webkit2gtk-driver xvfb; npm packages
# from tests/web/package-lock.json (scripts/install-deps.sh installs both).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
folders=()
while [[ $# -gt 0 && $1 != -- ]]; do folders+=("$1"); shift; done
[[ ${1:-} == -- ]] && shift
site=$(realpath -m "${folders[0]:-$root/build/web/site}")
out=$(realpath -m "${folders[1]:-$root/build/artifacts/web}")

[[ -d $root/tests/web/node_modules ]] ||
    { echo "browser-tests.sh: the npm packages are missing: run scripts/install-deps.sh" >&2; exit 1; }

# shellcheck source=SCRIPTDIR/../common.sh
source "$root/scripts/common.sh"
common_init browser-tests
start_xvfb 1280x1024
mkdir "$work/downloads"

# The rule tests' windows (tests/web/module): their module, a page each, as
# the site's pages are made; never part of the site.
# shellcheck source=SCRIPTDIR/pages.sh
source "$root/scripts/web/pages.sh"
step "the rule tests' pages"
web_build_targets rule_windows
rule_pages=$work/rule-pages
mkdir "$rule_pages"
page_script "$web_build/tests/web/module/rule_windows.js" "$rule_pages/tavo.js"
page_style "$rule_pages/style.css"
for window in PageKeys ListRows; do program_page "$window" "$rule_pages/$window.html"; done

export WEB_SITE=$site WEB_RULE_PAGES=$rule_pages WEB_ARTIFACTS=$out WEB_DOWNLOADS=$work/downloads
rm -rf "$out"
mkdir -p "$out"
cd "$root/tests/web"
IFS=, read -ra engines <<<"${WEB_ENGINES:-chromium,firefox,webkit}"
failed=()
running=0
declare -A engine_of started
# Waits for the next engine to end, and shows its output and time.
finish_engine() {
    local pid status=0
    wait -n -p pid "${!engine_of[@]}" || status=$?
    local engine=${engine_of[$pid]}
    unset "engine_of[$pid]"
    running=$((running - 1))
    [[ $status -eq 0 ]] || failed+=("$engine")
    printf '\n--- %s: %s in %d s\n' "$engine" "$([[ $status -eq 0 ]] && echo passed || echo FAILED)" \
        $((SECONDS - started[$engine]))
    cat "$work/$engine.log"
}
# Chromium and Firefox run the whole suite in one browser each, kept by
# lib/host-browser.mjs: each test file connects to it and works in fresh
# browser contexts (WebKit's driver has none: there each file starts
# MiniBrowser).
run_engine() {  # engine
    local engine=$1 host=() status=0
    shift
    if [[ $engine != webkit ]]; then
        mkfifo "$work/$engine.endpoint"
        node lib/host-browser.mjs "$engine" "$work/$engine-profile" >"$work/$engine.endpoint" &
        host=("$!")
        trap 'kill "${host[0]}" 2>/dev/null || true' EXIT
        export WEB_BROWSER_ENGINE=$engine
        read -r WEB_BROWSER_ENDPOINT <"$work/$engine.endpoint" || fail "$engine did not start"
        export WEB_BROWSER_ENDPOINT
    fi
    # One test file at a time: each opens its pages in the same browser.
    WEB_ENGINES=$engine timeout "${ENGINE_TIMEOUT:-600}" node --test --test-concurrency=1 "$@" ./*.test.mjs ||
        status=$?
    [[ ${#host[@]} -eq 0 ]] || { kill "${host[0]}"; wait "${host[0]}" || true; }
    return "$status"
}
# One engine at a time unless WEB_JOBS says more: WebKitGTK's web process
# crashed, which ends its driver's session, more often when three engines
# shared two busy cores. An engine that never ends fails after ENGINE_TIMEOUT
# seconds instead of holding up the run.
for engine in "${engines[@]}"; do
    [[ $running -lt ${WEB_JOBS:-1} ]] || finish_engine
    started[$engine]=$SECONDS
    run_engine "$engine" "$@" >"$work/$engine.log" 2>&1 &
    engine_of[$!]=$engine
    running=$((running + 1))
done
while [[ $running -gt 0 ]]; do finish_engine; done
[[ ${#failed[@]} -eq 0 ]] || fail "the suite failed in ${failed[*]}"

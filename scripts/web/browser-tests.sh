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
# WEB_ENGINES=chromium,firefox narrows the engines; extra arguments after
# "--" go to node (--test-name-pattern=..., say).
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

export WEB_SITE=$site WEB_ARTIFACTS=$out WEB_DOWNLOADS=$work/downloads
rm -rf "$out"
mkdir -p "$out"
cd "$root/tests/web"
# One test file at a time: each starts browsers, and two cores are few.
node --test --test-concurrency=1 "$@" ./*.test.mjs

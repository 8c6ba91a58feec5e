#!/usr/bin/env bash
# Builds the browser version with Debian's emscripten into one folder:
#
#   scripts/web/build-site.sh [SITE_DIR]     (default: build/web/site)
#
# The folder holds a start page, a page per program, one script with the
# module's code inside (it runs from a web server and from disk alike) and the
# page's own code around it, the icons, a
# web-app manifest and a service worker that keeps this version's files. The
# build goes to build/web/wasm; JOBS sets its parallelism (default 2).
#
# Debian packages: emscripten cmake ninja-build terser
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
# shellcheck source=SCRIPTDIR/../common.sh
source "$root/scripts/common.sh"  # the programs' table and their Chinese names
# shellcheck source=SCRIPTDIR/pages.sh
source "$root/scripts/web/pages.sh"
site=$(realpath -m "${1:-$root/build/web/site}")

version=$(project_version)

web_build_targets tavo_web

rm -rf "$site"
mkdir -p "$site/icons"
# A program's page loads one script, with the module inside.
page_script "$web_build/programs/web/tavo_web.js" "$site/tavo.js"
page_style "$site/style.css"
cp "$web_pages/offline.js" "$web_pages/manifest.webmanifest" "$site/"
names=()
for program in "${PROGRAMS[@]}"; do names+=(-e "s/@CHINESE_NAME_$program@/${CHINESE_NAME[$program]}/g"); done
sed -e "s/@VERSION@/$version/g" -e "s|@CSP@|$(<"$web_pages/csp.txt")|" "${names[@]}" "$web_pages/index.html" >"$site/index.html"
for program in "${PROGRAMS[@]}"; do
    program_page "$program" "$site/$program.html"
    cp "$root/icons/hicolor/32x32/apps/$program.png" "$site/icons/"
done
cp "$root/icons/hicolor/128x128/apps/TavoSaveEditor.png" "$site/icons/TavoSaveEditor-128.png"
cp "$root/icons/hicolor/256x256/apps/TavoSaveEditor.png" "$site/icons/TavoSaveEditor-256.png"

# The worker keeps every file of the site under a name of this version and
# these files' contents: any change makes a new worker, which replaces them.
files=$(cd "$site" && find . -type f ! -name sw.js | sed 's|^\./||' | LC_ALL=C sort)
contents=$(cd "$site" && printf '%s\n' "$files" | xargs sha256sum | sha256sum | cut -c1-12)
list=$(printf '%s\n' "$files" | sed 's/.*/"&"/' | paste -sd, -)
sed -e "s/@VERSION@/$version-$contents/g" -e "s|@FILES@|\"./\",$list|" "$web_pages/sw.js" >"$site/sw.js"
echo "build-site.sh: $site"

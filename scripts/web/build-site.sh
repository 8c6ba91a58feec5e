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
site=$(realpath -m "${1:-$root/build/web/site}")
build=$root/build/web/wasm
# The machine's Node may not be Debian's, whose modules emscripten needs.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

version=$(project_version)

emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
    -DCMAKE_CXX_FLAGS="-ffile-prefix-map=$root=." >/dev/null
cmake --build "$build" --target tavo_web -j "${JOBS:-2}"

pages=$root/programs/web/site
rm -rf "$site"
mkdir -p "$site/icons"
# A program's page loads one script: the page's parts, then the module's
# loader and its code (gzipped, in base64), then the start of the program
# (each strict; the module built for it).
{
    cat "$pages/offline.js" "$root/dialog/web/ui.js" "$root/dialog/web/narrow.js" "$root/fileio/web_files.js" \
        "$build/programs/web/tavo_web.js"
    printf "const TAVO_WASM = '%s';\n" "$(gzip -9n <"$build/programs/web/tavo_web.wasm" | base64 -w0)"
    cat "$pages/wasm.js" "$pages/page.js"
} >"$build/tavo.js"
# Minified, the script is a tenth smaller gzipped and parsed sooner; the
# names the parts share at the top (createUi, createTavo, ...) stay.
terser "$build/tavo.js" --compress --mangle --ecma 2020 --output "$site/tavo.js"
# One style sheet, the page's and the narrow layout's together: a page waits
# for every style sheet it links before it is first drawn.
cat "$pages/style.css" "$root/dialog/web/narrow.css" >"$site/style.css"
cp "$pages/offline.js" "$pages/manifest.webmanifest" "$site/"
# Every page carries the one policy of csp.txt.
csp=$(<"$pages/csp.txt")
names=()
for program in "${PROGRAMS[@]}"; do names+=(-e "s/@CHINESE_NAME_$program@/${CHINESE_NAME[$program]}/g"); done
sed -e "s/@VERSION@/$version/g" -e "s|@CSP@|$csp|" "${names[@]}" "$pages/index.html" >"$site/index.html"
for program in "${PROGRAMS[@]}"; do
    sed -e "s/@NAME@/$program/g" -e "s|@CSP@|$csp|" "$pages/program.html" >"$site/$program.html"
    cp "$root/icons/hicolor/32x32/apps/$program.png" "$site/icons/"
done
cp "$root/icons/hicolor/128x128/apps/TavoSaveEditor.png" "$site/icons/TavoSaveEditor-128.png"
cp "$root/icons/hicolor/256x256/apps/TavoSaveEditor.png" "$site/icons/TavoSaveEditor-256.png"

# The worker keeps every file of the site under a name of this version and
# these files' contents: any change makes a new worker, which replaces them.
files=$(cd "$site" && find . -type f ! -name sw.js | sed 's|^\./||' | LC_ALL=C sort)
contents=$(cd "$site" && printf '%s\n' "$files" | xargs sha256sum | sha256sum | cut -c1-12)
list=$(printf '%s\n' "$files" | sed 's/.*/"&"/' | paste -sd, -)
sed -e "s/@VERSION@/$version-$contents/g" -e "s|@FILES@|\"./\",$list|" "$pages/sw.js" >"$site/sw.js"
echo "build-site.sh: $site"

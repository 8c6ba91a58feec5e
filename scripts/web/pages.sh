# shellcheck shell=bash
# The browser version's build and pages, shared by build-site.sh (the site)
# and browser-tests.sh (the pages of the rule tests' windows):
#
#   source scripts/web/pages.sh
#   web_build_targets TARGET...           builds modules in build/web/wasm
#   page_script MODULE_JS OUT             a page's one script around a module
#   page_style OUT                        the pages' one style sheet
#   program_page NAME OUT                 the page that runs window NAME

web_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
web_pages=$web_root/programs/web/site
web_build=$web_root/build/web/wasm
# The machine's Node may not be Debian's, whose modules emscripten needs.
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

web_build_targets() {  # target...
    emcmake cmake -S "$web_root" -B "$web_build" -G Ninja -DCMAKE_BUILD_TYPE=MinSizeRel \
        -DCMAKE_CXX_FLAGS="-ffile-prefix-map=$web_root=." >/dev/null
    cmake --build "$web_build" --target "$@" -j "${JOBS:-2}"
}

# The module's code (the .wasm beside module.js, gzipped, in base64) and
# what compiles it first, so that it compiles while the rest runs; then the
# page's parts, the module's loader and the start of the window the page
# names (each strict; the module built for it). Minified, the script is a
# tenth smaller gzipped and parsed sooner; the names the parts share at the
# top (createUi, createTavo, ...) stay.
page_script() {  # module.js out
    local whole
    whole=$(mktemp)
    {
        printf "const TAVO_WASM = '%s';\n" "$(gzip -9n <"${1%.js}.wasm" | base64 -w0)"
        cat "$web_pages/wasm.js" "$web_pages/offline.js" "$web_root/dialog/web/ui.js" "$web_root/dialog/web/narrow.js" \
            "$web_root/fileio/web_files.js" "$1" "$web_pages/page.js"
    } >"$whole"
    terser "$whole" --compress --mangle --ecma 2020 --output "$2"
    rm -f "$whole"
}

# The page's style and the narrow layout's together: a page waits for every
# style sheet it links before it is first drawn.
page_style() { cat "$web_pages/style.css" "$web_root/dialog/web/narrow.css" >"$1"; }

# Every page carries the one policy of csp.txt.
program_page() {  # name out
    sed -e "s/@NAME@/$1/g" -e "s|@CSP@|$(<"$web_pages/csp.txt")|" "$web_pages/program.html" >"$2"
}

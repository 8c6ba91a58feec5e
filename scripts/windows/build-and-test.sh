#!/usr/bin/env bash
# Cross-builds the three Windows programs and their tests with mingw-w64,
# runs every test under Wine on a virtual display (Xvfb) in a Wine prefix
# made fresh for this run, and takes a screenshot of each program's window.
# Then the dialog tests run again on displays of 144 and 192 DPI, each in a
# fresh prefix of that DPI, where every window and control must be 1.5 and
# 2 times its size at 96 DPI; the windows are photographed at 192 DPI too.
#
#   scripts/windows/build-and-test.sh [build-dir] [screenshot-dir]
#
# Defaults: build-win/ in the source tree, and screenshots/ in the build
# directory; the 192-DPI screenshots go to 192dpi/ in the screenshot
# directory. JOBS sets the build's parallelism (default 2).
#
# Debian packages: cmake ninja-build g++-mingw-w64-x86-64-posix mingw-w64-tools
# googletest wine wine64 fonts-wine xvfb xdotool imagemagick fonts-noto-cjk
# python3-fonttools locales
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(realpath -m "${1:-$root/build-win}")
shots=$(realpath -m "${2:-$build/screenshots}")
jobs=${JOBS:-2}
started=$SECONDS

step() { printf '\n== %s (%ss)\n' "$1" $((SECONDS - started)); }

work=$(mktemp -d "${TMPDIR:-/tmp}/tavo-wine.XXXXXX")
xvfb_pid=

# Ends the Wine prefix in use, with every process of it.
end_prefix() {
    if [[ -n ${WINEPREFIX:-} && -d $WINEPREFIX ]]; then wineserver -k 2>/dev/null || true; fi
}

cleanup() {
    if [[ -n $xvfb_pid ]]; then
        kill "$xvfb_pid" 2>/dev/null || true
        wait "$xvfb_pid" 2>/dev/null || true
    fi
    end_prefix
    rm -rf "$work"
}
trap cleanup EXIT

step "configure and build in $build"
cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$build" -j "$jobs"

step "virtual display"
exec {display_fd}>"$work/display"
Xvfb -displayfd "$display_fd" -screen 0 1600x1200x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
exec {display_fd}>&-
for _ in $(seq 100); do [[ -s $work/display ]] && break; sleep 0.1; done
[[ -s $work/display ]] || { cat "$work/xvfb.log"; exit 1; }
export DISPLAY=:$(head -n1 "$work/display")

step "fonts and locale"
# The dialogs' font 宋体 and the system dialogs' "MS Shell Dlg" fonts are
# shown with one CJK font, which must have every character of the programs'
# texts. Its half-width Latin letters and digits are as wide as 宋体's. Its
# outlines are drawn smoothed: WenQuanYi Zen Hei, whose table of sizes asks
# for no smoothing at 12 pixels, lost strokes there ("中" looked like "十").
# The prefix gets a copy of it whose average character width is half an em,
# as 宋体's is: Wine lays a one-line edit's text out at least that wide, and
# with the font's own figure (a whole em) pushed the digit of a number box
# nine dialog units wide out of sight. The copy keeps the glyphs and the
# character map, so the coverage of the font is the copy's.
cjk_source="Noto Sans Mono CJK SC"
cjk_font="Tavo Dialog CJK"
"$root/scripts/windows/font-coverage.sh" "$cjk_source"
cjk_file_name=tavo-dialog-cjk.otf
IFS='|' read -r cjk_file cjk_index < <(fc-match -f '%{file}|%{index}\n' "$cjk_source")
"$root/scripts/windows/half-width-font.py" "$cjk_file" "$cjk_index" "$cjk_font" "$work/$cjk_file_name"
# Chinese file names need a Chinese locale for Wine's file names to be right.
if ! locale -a 2>/dev/null | grep -qix 'zh_CN.utf-\?8'; then
    mkdir -p "$work/locale"
    localedef -i zh_CN -f UTF-8 "$work/locale/zh_CN.UTF-8"
    export LOCPATH=$work/locale
fi
export LANG=zh_CN.UTF-8
export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

# Makes a fresh Wine prefix whose display has the given DPI, and uses it.
make_prefix() {  # dpi
    end_prefix
    export WINEPREFIX=$work/prefix-$1
    # A persistent server keeps the prefix's own processes that wineboot
    # starts (services, and explorer for the display), with their output
    # discarded here: started later by a test, they would hold ctest's output
    # pipe open and the test would wait for them to end.
    mkdir -p "$WINEPREFIX"
    wineserver -p
    wineboot -i >/dev/null 2>&1
    # The fonts as above; windows without a window manager get Wine's own
    # frame and hide at once; a crash ends the program instead of waiting in
    # a dialog; LogPixels is the display's DPI. The file is UTF-16 because of
    # the Chinese name.
    {
        printf '\xff\xfe'
        iconv -f UTF-8 -t UTF-16LE <<EOF
Windows Registry Editor Version 5.00

[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes]
"宋体"="$cjk_font"
"SimSun"="$cjk_font"
"MS Shell Dlg"="$cjk_font"
"MS Shell Dlg 2"="$cjk_font"

[HKEY_CURRENT_USER\\Control Panel\\Desktop]
"FontSmoothing"="2"
"FontSmoothingType"=dword:00000001
"LogPixels"=dword:$(printf '%08x' "$1")

[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]
"Decorated"="N"
"Managed"="N"

[HKEY_CURRENT_USER\\Software\\Wine\\WineDbg]
"ShowCrashDialog"=dword:00000000
EOF
    } >"$work/settings.reg"
    wine reg import "$work/settings.reg" >/dev/null 2>&1
    cp /usr/share/wine/fonts/marlett.ttf "$work/$cjk_file_name" "$WINEPREFIX/drive_c/windows/Fonts/"
}

# Waits for the window with this caption, prints its X window id.
window_of() {
    timeout 30 xdotool search --sync --onlyvisible --name "^$1\$" | head -n1
}

shoot() {  # window, file
    local X Y WIDTH HEIGHT WINDOW SCREEN
    eval "$(xdotool getwindowgeometry --shell "$1")"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$2"
    echo "$2"
}

# Starts a program, photographs its window into a folder (and, given tab
# positions in the window, each page after a press on its tab), then closes
# it with a press on its close box, whose place is scaled to the DPI.
photograph() {  # folder, dpi, program, caption, [x,y of each further tab...]
    local folder=$1 dpi=$2 program=$3 caption=$4 pid window X Y WIDTH HEIGHT WINDOW SCREEN
    shift 4
    scaled() { echo $(($1 * dpi / 96)); }
    wine "$build/programs/windows/$program.exe" &
    pid=$!
    # Wine may replace the X window it first made for a dialog: look again
    # once the dialog has settled.
    window=$(window_of "$caption") || true
    sleep 1
    window=$(window_of "$caption") || true
    if [[ -z $window ]]; then
        echo "no window $caption"
        kill "$pid" 2>/dev/null || true
        return 1
    fi
    shoot "$window" "$folder/$program.png"
    local page=2
    for tab in "$@"; do
        xdotool mousemove --window "$window" "${tab%,*}" "${tab#*,}" click 1
        sleep 0.5
        shoot "$window" "$folder/$program-page$page.png"
        page=$((page + 1))
    done
    if [[ $program == TavoSaveEditor ]]; then
        # The keyboard alone, from the last tab pressed: the arrow keys to
        # the items page, Tab into its first list, F4 opens it.
        for key in Left Left Tab F4; do
            xdotool key "$key"
            sleep 0.3
        done
        shoot "$window" "$folder/$program-list.png"
        xdotool key Escape
        sleep 0.3
    fi
    eval "$(xdotool getwindowgeometry --shell "$window")"
    xdotool mousemove --window "$window" $((WIDTH - $(scaled 14))) "$(scaled 11)" click 1
    for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null; then
        echo "$program did not close"
        kill "$pid"
        return 1
    fi
    wait "$pid"
}

# The centres of TavoSaveEditor's second to fourth tabs, in window pixels at
# each DPI photographed (a tab's margins around its title do not scale).
declare -A tab_centres=([96]="97,44 151,44 205,44" [192]="115,80 175,80 235,80")

photograph_all() {  # folder, dpi
    mkdir -p "$1"
    rm -f "$1"/*.png
    # shellcheck disable=SC2086  # one argument per tab
    photograph "$1" "$2" TavoSaveEditor TavoSaveEditor ${tab_centres[$2]}
    photograph "$1" "$2" mmTavoSaveEditor mmTavoSaveEditor
    photograph "$1" "$2" KCheatFile KelFileCheater
}

# Each window's geometry at 96 DPI, which the runs at other DPIs compare with.
export TAVO_DPI_REFERENCE=$build/dpi-reference
rm -rf "$TAVO_DPI_REFERENCE"

step "Wine prefix at 96 DPI"
make_prefix 96

step "tests under Wine at 96 DPI"
ctest --test-dir "$build" --output-on-failure -j "$jobs"

step "screenshots in $shots"
photograph_all "$shots" 96

for dpi in 144 192; do
    step "Wine prefix at $dpi DPI"
    make_prefix "$dpi"
    step "dialog tests at $dpi DPI"
    ctest --test-dir "$build" --output-on-failure -L win32_dialogs
done

step "screenshots at 192 DPI in $shots/192dpi"
photograph_all "$shots/192dpi" 192

step "done"

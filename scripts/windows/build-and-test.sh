#!/usr/bin/env bash
# Cross-builds the three Windows programs and their tests with mingw-w64,
# runs every test under Wine on a virtual display (Xvfb) in a Wine prefix
# made fresh for this run, and takes a screenshot of each program's window
# (those of docs/screenshots/windows/: each window, TavoSaveEditor's first
# list opened from the keyboard and its relations page with a save open).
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
# shellcheck source=SCRIPTDIR/../release.sh
source "$(dirname "${BASH_SOURCE[0]}")/../release.sh"
common_init wine
root=$common_root
build=$(realpath -m "${1:-$root/build-win}")
shots=$(realpath -m "${2:-$build/screenshots}")
jobs=${JOBS:-2}

step "configure and build in $build"
# The release's 64-bit build (scripts/release.sh), its tests included: given
# build/package/win64, scripts/package.sh makes the zip from the programs
# tested here.
release_configure win64 "$build" -DTAVO_TESTS=ON
release_build "$build" -j "$jobs"

step "virtual display"
start_xvfb 1600x1200

# Starts a program, photographs its window into a folder (and, given tab
# positions in the window, each page after a press on its tab), then closes
# it with a press on its close box.
photograph() {  # folder, dpi, program, [x,y of each further tab...]
    local folder=$1 dpi=$2 program=$3 window
    shift 3
    start_program wine "$build/programs/windows/$program.exe"
    window=$(wait_for_settled_window "${CAPTION[$program]}")
    screenshot_window "$window" "$folder/$program.png"
    local page=2
    for tab in "$@"; do
        click_in_window "$window" "${tab%,*}" "${tab#*,}"
        sleep 0.2
        screenshot_window "$window" "$folder/$program-page$page.png"
        page=$((page + 1))
    done
    if [[ $program == TavoSaveEditor ]]; then
        # The keyboard alone, from the last tab pressed: the arrow keys to
        # the items page, Tab into its first list, F4 opens it.
        for key in Left Left Tab F4; do
            xdotool key "$key"
            sleep 0.3
        done
        screenshot_window "$window" "$folder/$program-list.png"
        xdotool key Escape
        sleep 0.3
    fi
    click_close_box "$window" "$dpi"
    wait_for_exit "$program.exe"
    echo "$folder/$program.png"
}

# The centres of TavoSaveEditor's second to fourth tabs, in window pixels at
# each DPI photographed (a tab's margins around its title do not scale).
declare -A tab_centres=([96]="97,44 151,44 205,44" [192]="115,80 175,80 235,80")

# TavoSaveEditor's relations page (the second entry of tab_centres) with a save
# open (made by tavo.exe, its name typed into the file dialog), at 96 DPI,
# after photograph_all has photographed the page without one. The open
# button's centre is at 350,492 in window pixels at 96 DPI.
photograph_relations() {  # folder
    local folder=$1 window relations_tab
    relations_tab=$(cut -d' ' -f2 <<<"${tab_centres[96]}")
    make_sample_save "$work/farm.sav" wine "$build/tavo/tavo.exe"
    start_program wine "$build/programs/windows/TavoSaveEditor.exe"
    window=$(wait_for_settled_window TavoSaveEditor)
    open_through_file_dialog "$window" 350 492 "$(winepath -w "$work/farm.sav")"
    sleep 0.5  # the main window takes the focus back from the file dialog
    click_in_window "$window" "${relations_tab%,*}" "${relations_tab#*,}"
    screenshot_window "$window" "$folder/TavoSaveEditor-relations.png"
    expect_changed "$folder/TavoSaveEditor-page3.png" "$folder/TavoSaveEditor-relations.png" \
        "the save opened through the file dialog did not show on TavoSaveEditor's relations page"
    click_close_box "$window" 96
    wait_for_exit TavoSaveEditor.exe
}

# mmTavoSaveEditor started with the save of photograph_relations named on its
# command line, as "Open with" and a shortcut start it: its window shows the
# save's values, unlike the window photographed without one.
open_named_at_start() {  # folder
    local folder=$1 window save
    save=$(winepath -w "$work/farm.sav")
    start_program wine "$build/programs/windows/mmTavoSaveEditor.exe" "$save"
    window=$(wait_for_settled_window mmTavoSaveEditor)
    expect_window_changes "$window" "$folder/mmTavoSaveEditor.png" "$work/mmTavoSaveEditor-started.png" \
        "mmTavoSaveEditor.exe started with a save on its command line does not show it"
    click_close_box "$window" 96
    wait_for_exit "$save"  # start_program names the log after its last argument
}

photograph_all() {  # folder, dpi
    mkdir -p "$1"
    rm -f "$1"/*.png
    # shellcheck disable=SC2086  # one argument per tab
    photograph "$1" "$2" TavoSaveEditor ${tab_centres[$2]}
    photograph "$1" "$2" mmTavoSaveEditor
    photograph "$1" "$2" KCheatFile
}

step "Wine prefix at 96 DPI"
make_wine_prefix 96dpi 96

step "tests under Wine at 96 DPI"
ctest --test-dir "$build" --output-on-failure -j "$jobs"

step "screenshots in $shots"
photograph_all "$shots" 96
photograph_relations "$shots"
open_named_at_start "$shots"

for dpi in 144 192; do
    step "Wine prefix at $dpi DPI"
    make_wine_prefix "${dpi}dpi" "$dpi"
    step "dialog tests at $dpi DPI"
    ctest --test-dir "$build" --output-on-failure -L win32_dialogs
done

step "screenshots at 192 DPI in $shots/192dpi"
photograph_all "$shots/192dpi" 192

step "done"

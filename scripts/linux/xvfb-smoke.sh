#!/usr/bin/env bash
# Starts each program as a real X window on a private Xvfb server, checks the
# window's caption, writes screenshots to OUT_DIR and closes the program with
# Esc, as a player would.
#   xvfb-smoke.sh BUILD_DIR OUT_DIR
# Fails when a window does not appear, has another caption, or the program
# does not end on Esc. The screenshots are those of docs/screenshots/:
# each window, TavoSaveEditor's other pages, its first list opened from the
# keyboard and its relations page with a save open (made by BUILD_DIR's
# tavo), and KCheatFile's message box. mmTavoSaveEditor started with that save
# on its command line must show it. Needs Xvfb, xdotool and ImageMagick.
set -euo pipefail
# shellcheck source=SCRIPTDIR/../common.sh
source "$(dirname "${BASH_SOURCE[0]}")/../common.sh"
common_init xvfb-smoke
expect_arguments $# 2 2 "BUILD_DIR OUT_DIR"
build=$(realpath "$1")
programs_dir=$build/programs/linux
out_dir=$2
mkdir -p "$out_dir"

# Starts a program, checks its caption and screenshots its window, whose id
# it leaves in $id.
start_and_photograph() {  # program
    local name=$1 shown
    start_program "$programs_dir/$name"
    id=$(wait_for_window "${CAPTION[$name]}")
    shown=$(xdotool getwindowname "$id")
    [[ $shown == "${CAPTION[$name]}" ]] || fail "$name shows the caption \"$shown\", not \"${CAPTION[$name]}\""
    sleep 0.5
    screenshot_window "$id" "$out_dir/$name.png"
}

id=
start_xvfb 1024x768 -br

# TavoSaveEditor: its four pages, switched by clicks on the tabs. The tabs sit
# at the top left of the tab control, about 48 pixels apart with this font; a
# click that missed its tab leaves the same picture.
tab_x() { echo $((36 + 48 * ($1 - 1))); }
start_and_photograph TavoSaveEditor
previous=$out_dir/TavoSaveEditor.png
for page in 2 3 4; do
    click_in_window "$id" "$(tab_x $page)" 21
    screenshot_window "$id" "$out_dir/TavoSaveEditor-page$page.png"
    expect_changed "$previous" "$out_dir/TavoSaveEditor-page$page.png" "a click on tab $page did not switch TavoSaveEditor's page"
    previous=$out_dir/TavoSaveEditor-page$page.png
done
# The keyboard alone: back to the first tab, the arrow key to the items page,
# Tab into its first list, F4 opens it.
click_in_window "$id" "$(tab_x 1)" 21
for key in Right Tab F4; do press_key "$id" "$key"; sleep 0.3; done
screenshot_window "$id" "$out_dir/TavoSaveEditor-list.png"
expect_changed "$out_dir/TavoSaveEditor-page2.png" "$out_dir/TavoSaveEditor-list.png" \
    "Tab and F4 did not open TavoSaveEditor's first list on the items page"
press_key "$id" Escape  # closes the list
sleep 0.3
# A save opened through the file dialog (its name typed, as a player may),
# then the relations page. The open button's centre, in window pixels with
# this font:
make_sample_save "$work/farm.sav" "$build/tavo/tavo"
open_through_file_dialog "$id" 349 331 "$work/farm.sav"
click_in_window "$id" "$(tab_x 3)" 21
sleep 0.3
screenshot_window "$id" "$out_dir/TavoSaveEditor-relations.png"
expect_changed "$out_dir/TavoSaveEditor-page3.png" "$out_dir/TavoSaveEditor-relations.png" \
    "the save opened through the file dialog did not show on TavoSaveEditor's relations page"
press_key "$id" Escape
wait_for_exit TavoSaveEditor

start_and_photograph mmTavoSaveEditor
press_key "$id" Escape
wait_for_exit mmTavoSaveEditor

# mmTavoSaveEditor started with a save named on its command line, as a file
# manager's "Open with" starts it: the window shows the save's values once it
# is shown (the save is long enough for either edition's table).
start_program "$programs_dir/mmTavoSaveEditor" "$work/farm.sav"
id=$(wait_for_window "${CAPTION[mmTavoSaveEditor]}")
expect_window_changes "$id" "$out_dir/mmTavoSaveEditor.png" "$work/mmTavoSaveEditor-started.png" \
    "mmTavoSaveEditor started with a save on its command line does not show it"
press_key "$id" Escape
wait_for_exit farm.sav  # start_program names the log after its last argument

# KCheatFile: Enter before a cartridge image was chosen shows a message box.
start_and_photograph KCheatFile
press_key "$id" Return
box=$(wait_for_window KCheatFile)
sleep 0.5
import -window root "$out_dir/KCheatFile-message.png"
press_key "$box" Return
sleep 0.3
press_key "$id" Escape
wait_for_exit KCheatFile

echo "xvfb-smoke: all windows appeared; screenshots in $out_dir"

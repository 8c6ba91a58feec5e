#!/usr/bin/env bash
# Starts each program as a real X window on a private Xvfb server, checks the
# window's caption, writes screenshots to OUT_DIR and closes the program with
# Esc, as a player would.
#   xvfb-smoke.sh BUILD_DIR OUT_DIR
# Fails when a window does not appear, has another caption, or the program
# does not end on Esc. Needs Xvfb, xdotool and ImageMagick's import (xwd
# captures Qt's message boxes as black rectangles; import does not).
set -euo pipefail

if [[ $# -ne 2 ]]; then
    echo "usage: $0 BUILD_DIR OUT_DIR" >&2
    exit 2
fi
programs_dir=$(realpath "$1")/programs/linux
out_dir=$2
mkdir -p "$out_dir"

work=$(mktemp -d)
xvfb_pid=
program_pid=
cleanup() {
    if [[ -n $program_pid ]]; then kill "$program_pid" 2>/dev/null || true; fi
    if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "xvfb-smoke: $*" >&2
    exit 1
}

# -displayfd: the server picks a free display and writes its number once it accepts clients.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -br 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    for _ in $(seq 100); do
        if [[ -s $work/display ]]; then
            export DISPLAY=":$(head -n1 "$work/display")"
            export XDG_RUNTIME_DIR=$work/runtime
            mkdir -m 700 "$XDG_RUNTIME_DIR"
            return
        fi
        sleep 0.1
    done
    cat "$work/xvfb.log" >&2
    fail "Xvfb did not start"
}

# Prints the id of the visible window with exactly this caption.
wait_for_window() {
    local caption=$1 id
    id=$(timeout 20 xdotool search --sync --onlyvisible --name "^${caption}\$" | head -n1) ||
        fail "no window \"$caption\" appeared"
    [[ -n $id ]] || fail "no window \"$caption\" appeared"
    echo "$id"
}

# The window alone, cropped from the whole screen.
screenshot_window() {
    local id=$1 file=$2 X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$id")"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$file"
}

# A left click at a point of the window, in its client coordinates.
click_in_window() {
    local id=$1 x=$2 y=$3
    xdotool mousemove --window "$id" "$x" "$y" click 1
    sleep 0.3
}

press_key() {
    local id=$1 key=$2
    xdotool windowfocus --sync "$id" key "$key"
}

wait_for_exit() {
    local name=$1
    for _ in $(seq 50); do
        if ! kill -0 "$program_pid" 2>/dev/null; then
            wait "$program_pid" || fail "$name ended with an error on Esc"
            program_pid=
            return
        fi
        sleep 0.1
    done
    fail "$name did not end on Esc"
}

# Starts a program, checks its caption and screenshots its window, whose id
# it leaves in $id.
start_program() {
    local name=$1 caption=$2 shown
    "$programs_dir/$name" >"$work/$name.log" 2>&1 &
    program_pid=$!
    id=$(wait_for_window "$caption")
    shown=$(xdotool getwindowname "$id")
    [[ $shown == "$caption" ]] || fail "$name shows the caption \"$shown\", not \"$caption\""
    sleep 0.5
    screenshot_window "$id" "$out_dir/$name.png"
}

id=
start_xvfb

# TavoSaveEditor: its four pages, switched by clicks on the tabs. The tabs sit
# at the top left of the tab control, about 48 pixels apart with this font; a
# click that missed its tab leaves the same picture.
start_program TavoSaveEditor TavoSaveEditor
previous=$out_dir/TavoSaveEditor.png
for page in 2 3 4; do
    click_in_window "$id" $((36 + 48 * (page - 1))) 21
    screenshot_window "$id" "$out_dir/TavoSaveEditor-page$page.png"
    if compare -metric AE "$previous" "$out_dir/TavoSaveEditor-page$page.png" null: 2>/dev/null; then
        fail "a click on tab $page did not switch TavoSaveEditor's page"
    fi
    previous=$out_dir/TavoSaveEditor-page$page.png
done
# The keyboard alone: back to the first tab, the arrow key to the items page,
# Tab into its first list, F4 opens it.
click_in_window "$id" 36 21
for key in Right Tab F4; do press_key "$id" "$key"; sleep 0.3; done
screenshot_window "$id" "$out_dir/TavoSaveEditor-list.png"
if compare -metric AE "$out_dir/TavoSaveEditor-page2.png" "$out_dir/TavoSaveEditor-list.png" null: 2>/dev/null; then
    fail "Tab and F4 did not open TavoSaveEditor's first list on the items page"
fi
press_key "$id" Escape  # closes the list
sleep 0.3
press_key "$id" Escape
wait_for_exit TavoSaveEditor

start_program mmTavoSaveEditor mmTavoSaveEditor
press_key "$id" Escape
wait_for_exit mmTavoSaveEditor

# KCheatFile: Enter before a cartridge image was chosen shows a message box.
start_program KCheatFile KelFileCheater
press_key "$id" Return
box=$(wait_for_window KCheatFile)
sleep 0.5
import -window root "$out_dir/KCheatFile-message.png"
press_key "$box" Return
sleep 0.3
press_key "$id" Escape
wait_for_exit KCheatFile

echo "xvfb-smoke: all windows appeared; screenshots in $out_dir"

# shellcheck shell=bash
# The set-up the test scripts share, sourced by them (bash):
#
#   source "$root/scripts/common.sh"
#   common_init NAME      a private folder $work, removed on exit with every
#                         server and program started through this file
#
# then: the programs' table, a private X server, a Chinese locale, a fresh
# Wine prefix, and starting a program, waiting for its window, closing it
# and waiting for it to end. `fail` and `step` report under NAME.

# The programs and the captions of their main windows, one row each.
# shellcheck disable=SC2034  # read by the scripts that source this file
readonly -a PROGRAMS=(TavoSaveEditor mmTavoSaveEditor KCheatFile)
# shellcheck disable=SC2034
declare -grA CAPTION=(
    [TavoSaveEditor]=TavoSaveEditor
    [mmTavoSaveEditor]=mmTavoSaveEditor
    [KCheatFile]=KelFileCheater
)

# Each program's Chinese name, its one name wherever it is called by one: the
# start page draws it from here; the desktop entries, the man pages, the
# zips' 说明.txt and the Windows file descriptions say the same
# (tests/core/program_names_test.cpp holds them all to it).
# shellcheck disable=SC2034
declare -grA CHINESE_NAME=(
    [TavoSaveEditor]=青禾谷男孩版存档修改器
    [mmTavoSaveEditor]=青禾谷女孩版存档修改器
    [KCheatFile]=青禾谷女孩版ROM修改器
)

common_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# The project's version, from project() in CMakeLists.txt.
project_version() {
    local version
    version=$(sed -n 's/^project([A-Za-z]* VERSION \([0-9.]*\).*/\1/p' "$common_root/CMakeLists.txt")
    [[ -n $version ]] || { echo "$(basename "$0"): no version in CMakeLists.txt" >&2; return 1; }
    echo "$version"
}

# Ends the script with its usage line unless it got between MIN and MAX
# arguments.
expect_arguments() {  # count min max usage
    [[ $1 -ge $2 && $1 -le $3 ]] && return
    echo "usage: $0 $4" >&2
    exit 2
}

common_init() {  # name
    script_name=$1
    work=$(mktemp -d "${TMPDIR:-/tmp}/tavo-$1.XXXXXX")
    xvfb_pid=
    program_pid=
    wine_prefix_made=
    cleanups=()
    trap common_cleanup EXIT
}

# Runs `command...` when the script ends, before the servers stop.
on_exit() { cleanups+=("$*"); }

common_cleanup() {
    local command
    if [[ -n $program_pid ]]; then kill "$program_pid" 2>/dev/null || true; fi
    for command in "${cleanups[@]}"; do eval "$command" || true; done
    end_wine_prefix
    if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}

fail() {
    echo "$script_name: $*" >&2
    exit 1
}

step() { printf '\n== %s (%s)\n' "$1" "$(date +%T)"; }

# Waits for a server started in the background to write a line into FILE as
# it takes clients (for 10 s); else shows its output from LOG and fails.
wait_for_started() {  # file log name
    for _ in $(seq 100); do
        [[ -s $1 ]] && return
        sleep 0.1
    done
    cat "$2" >&2
    fail "$3 did not start"
}

# A private X server on a free display (-displayfd: the server writes the
# number once it accepts clients), made this script's DISPLAY.
start_xvfb() {  # WIDTHxHEIGHT [Xvfb options...]
    local size=$1
    shift
    Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp "$@" 3>"$work/display" 2>"$work/xvfb.log" &
    xvfb_pid=$!
    wait_for_started "$work/display" "$work/xvfb.log" Xvfb
    DISPLAY=":$(head -n1 "$work/display")"
    export DISPLAY XDG_RUNTIME_DIR=$work/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"
}

# zh_CN.UTF-8, compiled into $work when the system lacks it: Wine names files
# with Chinese characters right only in a Chinese locale.
use_chinese_locale() {
    if [[ ! -d $work/locale ]] && ! locale -a 2>/dev/null | grep -qix 'zh_CN.utf-\?8'; then
        mkdir -p "$work/locale"
        localedef -i zh_CN -f UTF-8 "$work/locale/zh_CN.UTF-8"
        export LOCPATH=$work/locale
    fi
    export LANG=zh_CN.UTF-8
}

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
readonly wine_cjk_source="Noto Sans Mono CJK SC"
readonly wine_cjk_font="Tavo Dialog CJK"
readonly wine_cjk_file=tavo-dialog-cjk.otf

prepare_wine_font() {
    [[ -e $work/$wine_cjk_file ]] && return
    "$common_root/scripts/windows/font-coverage.sh" "$wine_cjk_source"
    local file index
    IFS='|' read -r file index < <(fc-match -f '%{file}|%{index}\n' "$wine_cjk_source")
    "$common_root/scripts/windows/half-width-font.py" "$file" "$index" "$wine_cjk_font" "$work/$wine_cjk_file"
}

# Ends the Wine prefix that make_wine_prefix made last, with every process of it.
end_wine_prefix() {
    if [[ -n ${wine_prefix_made:-} && -d $WINEPREFIX ]]; then wineserver -k 2>/dev/null || true; fi
}

# A Wine prefix made by wineboot in $work/prefix-booted, once for the
# script, and ended (which writes its registry out): nothing runs in it, each
# prefix the script uses is a copy. Made anew, each prefix took 11 s on a
# quiet machine; copied, 2 s (and the first 3 s more).
boot_wine_prefix() {
    local booted=$work/prefix-booted
    [[ -d $booted ]] && return
    mkdir -p "$booted"
    WINEPREFIX=$booted wineboot -i >/dev/null 2>&1
    WINEPREFIX=$booted wineserver -k 2>/dev/null || true
    WINEPREFIX=$booted wineserver -w
}

# Makes a fresh 64-bit Wine prefix in $work whose display has this DPI, and
# uses it (in a Chinese locale).
make_wine_prefix() {  # name dpi
    local name=$1 dpi=$2
    prepare_wine_font
    end_wine_prefix
    use_chinese_locale
    export WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
    boot_wine_prefix
    export WINEPREFIX=$work/prefix-$name
    cp -a "$work/prefix-booted" "$WINEPREFIX"
    # A persistent server keeps the prefix's own processes that wineboot
    # starts (services, and explorer for the display), with their output
    # discarded here: started later by a test, they would hold ctest's output
    # pipe open and the test would wait for them to end.
    wine_prefix_made=yes
    wineserver -p
    wineboot >/dev/null 2>&1
    # The fonts as above; windows without a window manager get Wine's own
    # frame and hide at once; a crash ends the program instead of waiting in
    # a dialog; LogPixels is the display's DPI. The file is UTF-16 because of
    # the Chinese name.
    {
        printf '\xff\xfe'
        iconv -f UTF-8 -t UTF-16LE <<EOF
Windows Registry Editor Version 5.00

[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes]
"宋体"="$wine_cjk_font"
"SimSun"="$wine_cjk_font"
"MS Shell Dlg"="$wine_cjk_font"
"MS Shell Dlg 2"="$wine_cjk_font"

[HKEY_CURRENT_USER\\Control Panel\\Desktop]
"FontSmoothing"="2"
"FontSmoothingType"=dword:00000001
"LogPixels"=dword:$(printf '%08x' "$dpi")

[HKEY_CURRENT_USER\\Software\\Wine\\X11 Driver]
"Decorated"="N"
"Managed"="N"

[HKEY_CURRENT_USER\\Software\\Wine\\WineDbg]
"ShowCrashDialog"=dword:00000000
EOF
    } >"$work/settings.reg"
    wine reg import "$work/settings.reg" >/dev/null 2>&1
    cp /usr/share/wine/fonts/marlett.ttf "$work/$wine_cjk_file" "$WINEPREFIX/drive_c/windows/Fonts/"
}

# Starts a program in the background (the last word names it: the program,
# or the .exe that wine runs), its output into $work/NAME.log.
start_program() {  # command [arguments...]
    "$@" >"$work/$(basename "${!#}").log" 2>&1 &
    program_pid=$!
}

# Prints the id of the visible window with exactly this caption (a regular
# expression), once there is one.
wait_for_window() {  # caption [seconds]
    local id
    id=$(timeout "${2:-30}" xdotool search --sync --onlyvisible --name "^$1\$" | head -n1) || true
    [[ -n $id ]] || fail "no window \"$1\" appeared"
    echo "$id"
}

# The same, once the window has settled: Wine may replace the X window it
# first made for a dialog.
wait_for_settled_window() {  # caption
    wait_for_window "$1" >/dev/null
    sleep 1
    wait_for_window "$1" 10
}

press_key() {  # window key
    xdotool windowfocus --sync "$1" key "$2"
}

# A left click at a point of the window, in its own coordinates.
click_in_window() {  # window x y
    xdotool mousemove --window "$1" "$2" "$3" click 1
    sleep 0.3
}

# A click on the close box of Wine's own window frame, whose place scales
# with the display's DPI.
click_close_box() {  # window dpi
    # shellcheck disable=SC2034  # set by eval, not all of them read
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$1")"
    xdotool mousemove --window "$1" $((WIDTH - 14 * $2 / 96)) $((11 * $2 / 96)) click 1
}

# Opens a file as a player may: a click on the window's open button (at a
# point in window pixels), the file's name typed into the file dialog, Enter;
# returns once the file dialog has gone.
open_through_file_dialog() {  # window x y path
    local file_dialog
    click_in_window "$1" "$2" "$3"
    file_dialog=$(wait_for_window '(Open|打开)')
    xdotool windowfocus --sync "$file_dialog" type --delay 20 "$4"
    press_key "$file_dialog" Return
    for _ in $(seq 50); do
        xdotool search --onlyvisible --name '^(Open|打开)$' >/dev/null || return 0
        sleep 0.1
    done
    fail "the file dialog did not close on Enter"
}

# Fails when two screenshots are the same picture.
expect_changed() {  # before after what
    if compare -metric AE "$1" "$2" null: 2>/dev/null; then fail "$3"; fi
}

# Photographs a window into `shot` until it differs from `before` (five
# seconds at most), and fails with `what` when it never does.
expect_window_changes() {  # window before shot what
    for _ in $(seq 50); do
        screenshot_window "$1" "$3"
        compare -metric AE "$2" "$3" null: 2>/dev/null || break
        sleep 0.1
    done
    expect_changed "$2" "$3" "$4"
}

# The window alone, cropped from the whole screen (ImageMagick's import: xwd
# captures Qt's message boxes as black rectangles).
screenshot_window() {  # window file
    # shellcheck disable=SC2034  # set by eval, not all of them read
    local X Y WIDTH HEIGHT SCREEN WINDOW
    eval "$(xdotool getwindowgeometry --shell "$1")"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$2"
}

# Waits for the program started last to end by itself, successfully.
wait_for_exit() {  # name (as start_program named it)
    for _ in $(seq 100); do
        if ! kill -0 "$program_pid" 2>/dev/null; then
            wait "$program_pid" || { cat "$work/$1.log" >&2; fail "$1 ended with an error"; }
            program_pid=
            return
        fi
        sleep 0.1
    done
    fail "$1 did not end when its window was closed"
}

# Starts a program, waits for its window with this caption and closes it as a
# player would: Esc for the Linux programs, the close box under Wine.
open_and_close() {  # caption how(escape | close-box) command [arguments...]
    local caption=$1 how=$2 window
    shift 2
    start_program "$@"
    if [[ $how == escape ]]; then
        window=$(wait_for_window "$caption")
        press_key "$window" Escape
    else
        window=$(wait_for_settled_window "$caption")
        click_close_box "$window" 96
    fi
    wait_for_exit "$(basename "${!#}")"
    echo "  ${!#}: window \"$caption\""
}

# A save either editor opens, with the relations page's lists at a few
# different levels, made by the given tavo command.
make_sample_save() {  # file tavo-command...
    local file=$1
    shift
    head -c 16384 /dev/zero | tr '\0' '\1' >"$file"
    "$@" set boy "$file" money=123456 'bacheloretteAffection[0]=210' 'bacheloretteAffection[1]=130' \
        'bacheloretteAffection[5]=255' 'bacheloretteMarried[0]=255' dogAffection=65535 chickenAffection=130 >/dev/null
}

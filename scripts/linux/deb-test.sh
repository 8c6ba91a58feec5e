#!/usr/bin/env bash
# Checks the Debian package as a player gets it:
#
#   scripts/linux/deb-test.sh PACKAGE.deb
#
# lintian finds no error or warning in it and appstreamcli accepts its
# metadata; each desktop entry names its program in Chinese as the metainfo
# does, passes desktop-file-validate and hands the program the file it is
# opened with (%f), and only KCheatFile's declares a type (the cartridge
# image's: a .sav is every game's); `apt-get install ./PACKAGE.deb` installs it with its dependencies;
# each installed program starts as a window with its caption on a private Xvfb
# server and ends on Esc; the installed tavo shows and sets a temporary save
# and says the package's version, and `man tavo` in a Chinese locale shows the
# Chinese page; then the package is removed again. Needs root or sudo (for
# apt-get), lintian, appstream, desktop-file-utils, man-db, locales, Xvfb and
# xdotool.
set -euo pipefail
# shellcheck source=SCRIPTDIR/../common.sh
source "$(dirname "${BASH_SOURCE[0]}")/../common.sh"
expect_arguments $# 1 1 "PACKAGE.deb"
deb=$(realpath "$1")
package=$(dpkg-deb -f "$deb" Package)
version=$(dpkg-deb -f "$deb" Version)
sudo=""
[[ $(id -u) -eq 0 ]] || sudo="sudo"

common_init deb-test
installed=
remove_if_installed() {
    if [[ -n $installed ]]; then $sudo apt-get remove -y "$package" >/dev/null 2>&1 || true; fi
}
on_exit remove_if_installed

step "lintian"
lintian_status=0
lintian --fail-on error,warning "$deb" >"$work/lintian.log" 2>&1 || lintian_status=$?
grep -v 'running with root privileges' "$work/lintian.log" || true
[[ $lintian_status -eq 0 ]] || fail "lintian reports errors or warnings"
echo "lintian: no errors, no warnings"

step "appstreamcli validate"
dpkg-deb -x "$deb" "$work/contents"
metainfo=("$work"/contents/usr/share/metainfo/*.metainfo.xml)
[[ -e ${metainfo[0]} ]] || fail "no AppStream metainfo in the package"
appstreamcli validate --no-net "${metainfo[@]}"

step "Chinese names in the desktop entries"
# The menu shows a desktop entry's Name[zh_CN], the software centre the
# metainfo's zh-CN name: both name each program alike, in Chinese.
entry_value() {  # file key
    awk -v key="$2" 'index($0, key "=") == 1 { print substr($0, length(key) + 2); exit }' "$1"
}
for program in "${PROGRAMS[@]}"; do
    entry=$work/contents/usr/share/applications/$program.desktop
    [[ -e $entry ]] || fail "no desktop entry $program.desktop"
    for key in 'Name[zh_CN]' 'Comment[zh_CN]' 'Keywords[zh_CN]'; do
        LC_ALL=C grep -q '[^ -~]' <<<"$(entry_value "$entry" "$key")" || fail "$program.desktop has no Chinese $key"
    done
    name=$(entry_value "$entry" 'Name[zh_CN]')
    grep -qF "<name xml:lang=\"zh-CN\">$name</name>" "$work/contents/usr/share/metainfo/org.tavosavetools.$program.metainfo.xml" ||
        fail "the metainfo of $program has no zh-CN name \"$name\""
    echo "$program.desktop: $name"
done

step "desktop entries open the file they are given"
# "Open with" lists a program whose Exec takes a file; the file manager
# offers KCheatFile first for a cartridge image, by the type Debian's shared
# MIME database gives .gba files.
declare -A mime_type=([KCheatFile]='application/x-gba-rom;' [TavoSaveEditor]='' [mmTavoSaveEditor]='')
for program in "${PROGRAMS[@]}"; do
    entry=$work/contents/usr/share/applications/$program.desktop
    desktop-file-validate "$entry" || fail "desktop-file-validate refuses $program.desktop"
    [[ $(entry_value "$entry" Exec) == "$program %f" ]] ||
        fail "$program.desktop: Exec is \"$(entry_value "$entry" Exec)\", not \"$program %f\""
    [[ $(entry_value "$entry" MimeType) == "${mime_type[$program]}" ]] ||
        fail "$program.desktop: MimeType is \"$(entry_value "$entry" MimeType)\", not \"${mime_type[$program]}\""
    echo "$program.desktop: Exec=$program %f, MimeType=${mime_type[$program]:-none}"
done

step "apt-get install $deb"
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y "$deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get install failed"; }
installed=yes
[[ $(dpkg-query -W -f='${Version}' "$package") == "$version" ]] || fail "$package $version is not installed"

step "installed programs under Xvfb"
start_xvfb 1024x768
for program in "${PROGRAMS[@]}"; do
    [[ $(command -v "$program") == /usr/bin/$program ]] || fail "$program is not installed in /usr/bin"
    open_and_close "${CAPTION[$program]}" escape "/usr/bin/$program"
done

step "installed tavo on a temporary save"
[[ $(tavo --version) == "tavo $version" ]] || fail "tavo --version says \"$(tavo --version)\", not \"tavo $version\""
head -c 16384 /dev/zero | tr '\0' '\1' >"$work/存档.sav"
tavo set boy "$work/存档.sav" money=123456 'toolboxItem[2]=7'
tavo show boy "$work/存档.sav" >"$work/shown.json"
grep -q '"money": 123456' "$work/shown.json" || fail "tavo show does not show the money tavo set wrote"
status=0
tavo show cat "$work/存档.sav" 2>/dev/null || status=$?
[[ $status -eq 2 ]] || fail "tavo with a wrong edition exits with $status, not 2"
man -w tavo >/dev/null 2>&1 || [[ -e /usr/share/man/man1/tavo.1.gz ]] || fail "no man page for tavo"
echo "tavo $version: set, show and a usage error as expected"

step "man tavo in a Chinese locale"
# The Chinese page, as man finds it for a player whose locale is Chinese; a
# private zh_CN.UTF-8 is made where the system has none.
chinese=(LC_ALL=zh_CN.UTF-8)
if ! locale -a 2>/dev/null | grep -qix 'zh_CN.utf-\?8'; then
    mkdir -p "$work/locale"
    localedef -i zh_CN -f UTF-8 "$work/locale/zh_CN.UTF-8"
    chinese+=(LOCPATH="$work/locale")
fi
env -u LANGUAGE "${chinese[@]}" MANWIDTH=80 man -P cat tavo >"$work/man-zh.txt" 2>"$work/man-zh.log" ||
    { cat "$work/man-zh.log" >&2; fail "man tavo fails in a Chinese locale"; }
head -n 6 "$work/man-zh.txt"
name_line=$(sed -n '/^名称$/{n;p;q}' "$work/man-zh.txt" | sed 's/^ *//')
[[ $name_line == "tavo - 显示和修改GBA青禾谷存档中的数值，给女孩版游戏ROM打补丁" ]] ||
    fail "man tavo in a Chinese locale shows no Chinese NAME line (got \"$name_line\")"

step "apt-get remove $package"
$sudo apt-get remove -y "$package" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get remove failed"; }
installed=
[[ ! -e /usr/bin/tavo ]] || fail "/usr/bin/tavo is still there after removal"
echo "deb-test: $package $version passed"

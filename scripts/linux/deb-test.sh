#!/usr/bin/env bash
# Checks the Debian package as a player gets it:
#
#   scripts/linux/deb-test.sh PACKAGE.deb
#
# lintian finds no error or warning in it and appstreamcli accepts its
# metadata; `apt-get install ./PACKAGE.deb` installs it with its dependencies;
# each installed program starts as a window with its caption on a private Xvfb
# server and ends on Esc; the installed tavo shows and sets a temporary save
# and says the package's version; then the package is removed again. Needs
# root or sudo (for apt-get), lintian, appstream, Xvfb and xdotool.
set -euo pipefail
# shellcheck source=SCRIPTDIR/../common.sh
source "$(dirname "${BASH_SOURCE[0]}")/../common.sh"
if [[ $# -ne 1 ]]; then
    echo "usage: $0 PACKAGE.deb" >&2
    exit 2
fi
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

step "apt-get remove $package"
$sudo apt-get remove -y "$package" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get remove failed"; }
installed=
[[ ! -e /usr/bin/tavo ]] || fail "/usr/bin/tavo is still there after removal"
echo "deb-test: $package $version passed"

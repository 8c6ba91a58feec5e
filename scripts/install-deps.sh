#!/usr/bin/env bash
# Installs what is missing for the purposes asked for:
#
#   scripts/install-deps.sh [PURPOSE...]          (default: all)
#   scripts/install-deps.sh --list [PURPOSE...]   prints their Debian packages
#
#   linux     building and running the Linux programs (scripts/editor.sh)
#   tests     the Linux tests, sanitizers, fuzzing, windows under Xvfb
#   windows   the mingw-w64 builds and their tests under Wine
#   web       the browser version and the browser suite, with its npm packages
#   release   making and checking the release files (with the three above)
#   all       every one of them
#
# The Debian packages of each purpose are listed in packages/PURPOSE.txt;
# they are installed with apt-get (as root, or through sudo). For `web`, the
# browser suite's npm packages are installed from tests/web/package-lock.json
# (the -core driver packages only: nothing downloads a browser), which needs
# Node.js 20 or later and npm on the machine.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
purposes_all=(linux tests windows web release)

list_only=
if [[ ${1:-} == --list ]]; then list_only=yes; shift; fi
asked=("$@")
[[ ${#asked[@]} -gt 0 ]] || asked=(all)
purposes=()
for purpose in "${asked[@]}"; do
    if [[ $purpose == all ]]; then
        purposes+=("${purposes_all[@]}")
    elif [[ -f $here/packages/$purpose.txt ]]; then
        purposes+=("$purpose")
    else
        echo "install-deps.sh: no purpose \"$purpose\" (${purposes_all[*]} or all)" >&2
        exit 2
    fi
done
lists=("${purposes[@]/#/$here/packages/}")
mapfile -t wanted < <(cat "${lists[@]/%/.txt}" | grep -v '^#' | sed '/^$/d' | LC_ALL=C sort -u)
if [[ -n $list_only ]]; then
    printf '%s\n' "${wanted[@]}"
    exit 0
fi

missing=()
for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [[ ${#missing[@]} -gt 0 ]]; then
    sudo=""
    [[ $(id -u) -eq 0 ]] || sudo="sudo"
    echo "Installing: ${missing[*]}"
    $sudo apt-get update
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
fi

[[ " ${purposes[*]} " == *" web "* ]] || exit 0
# npm writes node_modules/.package-lock.json last: older than the lock file
# means the installed packages are not the locked ones.
web=$here/../tests/web
[[ $web/node_modules/.package-lock.json -nt $web/package-lock.json ]] && exit 0
node_major=$(node -p 'process.versions.node.split(".")[0]' 2>/dev/null || echo 0)
if [[ $node_major -lt 20 ]] || ! command -v npm >/dev/null; then
    echo "install-deps.sh: the browser suite needs Node.js 20 or later and npm (tests/web/package.json)," >&2
    echo "  and this machine has $(node --version 2>/dev/null || echo 'no Node.js') and $(npm --version 2>/dev/null | sed 's/^/npm /' || echo 'no npm')." >&2
    echo "  Install them (Debian 12's own nodejs is 18, too old), then run this again." >&2
    exit 1
fi
echo "Installing the browser suite's npm packages from $web/package-lock.json"
(cd "$web" && npm ci --no-audit --no-fund)

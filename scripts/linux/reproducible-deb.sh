#!/usr/bin/env bash
# Shows that the release files do not depend on the folder they are built in:
#
#   scripts/linux/reproducible-deb.sh [COMMIT] [OUT_DIR]
#
# Clones COMMIT (default: HEAD) twice, into folders whose paths differ in
# length and depth, builds the browser version's site and runs
# scripts/package.sh in each, and compares what they made byte for byte: the
# Debian package above all, and the zips. When the packages differ, it says
# which files inside them differ and, for programs, their build ids. The two
# clones' release folders are kept in OUT_DIR (default: build/reproducible/)
# as short/ and long/. The two releases are made side by side, so it takes
# as long as two releases on half the cores; the everyday test run leaves it
# out. JOBS is passed on to build-site.sh and package.sh.
#
# Debian packages: those of scripts/package.sh, and git, binutils
set -euo pipefail
# shellcheck source=SCRIPTDIR/../common.sh
source "$(dirname "${BASH_SOURCE[0]}")/../common.sh"
root=$(cd "$common_root" && pwd -P)
commit=$(git -C "$root" rev-parse --verify "${1:-HEAD}^{commit}")
out=$(realpath -m "${2:-$root/build/reproducible}")
common_init reproducible-deb

# Paths of very different lengths (and so different positions of everything
# behind them), neither a prefix of the other.
short=$work/s
long=$work/a-folder-whose-name-is-much-longer-than-the-other-one/and/deeper/tavo-save-tools

# One clone and its release (the browser version's site first, which the
# release packs), into $out/<name>/, the output in $out/<name>.log.
release_from() {  # clone name
    git clone --quiet --no-checkout "$root" "$1"
    git -C "$1" checkout --quiet --detach "$commit"
    {
        "$1/scripts/web/build-site.sh" "$1/build/web/site" &&
            WEB_SITE=$1/build/web/site "$1/scripts/package.sh" "$out/$2"
    } >"$out/$2.log" 2>&1
}

rm -rf "$out"
mkdir -p "$out"
step "package.sh in $short and in $long, side by side (logs in $out)"
release_from "$short" short &
short_pid=$!
release_from "$long" long &
long_pid=$!
short_status=0 long_status=0
wait "$short_pid" || short_status=$?
wait "$long_pid" || long_status=$?
for name in short long; do
    status_var=${name}_status
    [[ ${!status_var} -eq 0 ]] || { tail -n 30 "$out/$name.log" >&2; fail "package.sh failed in the $name clone"; }
done

step "comparison"
status=0
for file in "$out"/short/*; do
    name=$(basename "$file")
    [[ $name == SHA256SUMS ]] && continue
    if cmp -s "$file" "$out/long/$name"; then
        echo "same:   $name"
    else
        echo "DIFFER: $name"
        status=1
    fi
done
cmp -s "$out/short/SHA256SUMS" "$out/long/SHA256SUMS" || status=1

deb=$(cd "$out/short" && ls -- *.deb)
if ! cmp -s "$out/short/$deb" "$out/long/$deb"; then
    step "files that differ inside $deb"
    for name in short long; do dpkg-deb -x "$out/$name/$deb" "$work/$name-contents"; done
    (cd "$work/short-contents" && find . -type f | LC_ALL=C sort) | while read -r file; do
        cmp -s "$work/short-contents/$file" "$work/long-contents/$file" && continue
        echo "${file#.}"
        for name in short long; do
            readelf -n "$work/$name-contents/$file" 2>/dev/null | sed -n "s/.*Build ID: /    $name build id: /p"
        done
    done
fi

if [[ $status -eq 0 ]]; then
    echo "reproducible-deb: $commit gives the same bytes from $short and from $long"
else
    fail "$commit gives different files from $short and from $long"
fi

#!/usr/bin/env bash
# Makes every release artefact from the commit checked out, into one folder:
#
#   scripts/package.sh [OUT_DIR]        (default: build/release)
#
#   tavo-save-tools_<version>_amd64.deb  the three programs and tavo, made by CPack
#   TavoSaveTools-<version>-win64.zip     the three programs and tavo.exe, 64-bit Windows
#   TavoSaveTools-<version>-win32.zip     the same for 32-bit Windows
#   TavoSaveTools-<version>-web.zip       the browser version's site, as built
#                                         into WEB_SITE (default: build/web/site)
#   SHA256SUMS
#
# The version is the project's (project() in CMakeLists.txt). Every date and
# time inside the artefacts is the commit's (SOURCE_DATE_EPOCH), build paths
# are mapped away and the executables carry no link time, so two runs on one
# commit give the same bytes (scripts/release.sh configures the builds). The
# builds go to build/package/linux, win64 and win32; one already there, as
# scripts/test-all.sh leaves the builds it tested, is brought up to date and
# used, keeping its options (its tests too); a new one is made without tests.
# JOBS sets the builds' parallelism (default 2).
#
# Debian packages: cmake ninja-build g++ qt6-base-dev nlohmann-json3-dev
# dpkg-dev g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix mingw-w64-tools
# python3
set -euo pipefail
# shellcheck source=SCRIPTDIR/release.sh
source "$(dirname "${BASH_SOURCE[0]}")/release.sh"
root=$release_root
out=$(realpath -m "${1:-$root/build/release}")

version=$(project_version)
if [[ -n $(git -C "$root" status --porcelain --untracked-files=no) ]]; then
    echo "package.sh: the checkout has changes that are not committed; the artefacts carry the last commit's time" >&2
fi
epoch=$(git -C "$root" log -1 --format=%ct)
site=$(realpath -m "${WEB_SITE:-$root/build/web/site}")
[[ -f $site/index.html ]] ||
    { echo "package.sh: no built site in $site (no index.html): build it with scripts/web/build-site.sh first" >&2; exit 1; }

rm -rf "$out"
mkdir -p "$out"

step "Debian package"
release_make linux
rm -rf "$release_dir/cpack"
release_env cpack --config "$release_dir/linux/CPackConfig.cmake" -B "$release_dir/cpack" >/dev/null
cp "$release_dir/cpack"/*.deb "$out/"

# The files in path order under one folder, each with the commit's time and
# no extra fields, names stored as UTF-8 and marked so (the flag Windows'
# Explorer reads for 说明.txt). Info-ZIP's zip cannot set that flag.
make_zip() {  # folder (inside $release_dir/stage), zip file
    python3 - "$release_dir/stage" "$1" "$2" "$epoch" <<'PYTHON'
import os, sys, time, zipfile
stage, folder, target, epoch = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
stamp = time.gmtime(epoch)[:6]
top = os.path.join(stage, folder)
names = sorted(os.path.relpath(os.path.join(parent, file), top).replace(os.sep, "/")
               for parent, _, files in os.walk(top) for file in files)
with zipfile.ZipFile(target, "w") as archive:
    for name in names:
        with open(os.path.join(top, name), "rb") as source:
            data = source.read()
        entry = zipfile.ZipInfo(folder + "/" + name, date_time=stamp)
        entry.create_system = 3
        entry.external_attr = (0o100755 if name.endswith(".exe") else 0o100644) << 16
        entry.compress_type = zipfile.ZIP_DEFLATED
        archive.writestr(entry, data, compresslevel=9)
PYTHON
}

# 说明.txt as Notepad opens it on any Windows: UTF-8 with a byte-order mark,
# and CR LF line ends; LICENSE in place of its line @LICENSE@.
readme_for_windows() {  # destination
    { printf '\xEF\xBB\xBF'
      sed -e "s/@VERSION@/$version/g" -e "/^@LICENSE@\$/{r $root/LICENSE" -e 'd;}' "$root/packaging/windows/说明.txt" |
          sed 's/$/\r/'
    } >"$1"
}

for arch in win64 win32; do
    step "Windows zip ($arch)"
    release_make "$arch" TavoSaveEditor mmTavoSaveEditor KCheatFile tavo
    folder=TavoSaveTools-$version-$arch
    rm -rf "$release_dir/stage/$folder"
    mkdir -p "$release_dir/stage/$folder"
    cp "$release_dir/$arch"/programs/windows/{TavoSaveEditor,mmTavoSaveEditor,KCheatFile}.exe "$release_dir/$arch/tavo/tavo.exe" \
        "$release_dir/stage/$folder/"
    readme_for_windows "$release_dir/stage/$folder/说明.txt"
    make_zip "$folder" "$out/$folder.zip"
done

step "web zip"
folder=TavoSaveTools-$version-web
rm -rf "$release_dir/stage/$folder"
mkdir -p "$release_dir/stage"
cp -R "$site" "$release_dir/stage/$folder"
make_zip "$folder" "$out/$folder.zip"

step "SHA256SUMS"
(cd "$out" && sha256sum -- *.deb *.zip >SHA256SUMS && cat SHA256SUMS)
ls -l "$out"

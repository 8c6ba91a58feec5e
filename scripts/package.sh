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
# commit give the same bytes. The builds go to build/package/. JOBS sets the
# build's parallelism (default 2).
#
# Debian packages: cmake ninja-build g++ qt6-base-dev nlohmann-json3-dev
# dpkg-dev g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix mingw-w64-tools
# python3
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=$(realpath -m "${1:-$root/build/release}")
jobs=${JOBS:-2}
work=$root/build/package

version=$(sed -n 's/^project([A-Za-z]* VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
[[ -n $version ]] || { echo "package.sh: no version in CMakeLists.txt" >&2; exit 1; }
if [[ -n $(git -C "$root" status --porcelain --untracked-files=no) ]]; then
    echo "package.sh: the checkout has changes that are not committed; the artefacts carry the last commit's time" >&2
fi
SOURCE_DATE_EPOCH=$(git -C "$root" log -1 --format=%ct)
export SOURCE_DATE_EPOCH
export QT_RCC_SOURCE_DATE_OVERRIDE=$SOURCE_DATE_EPOCH
export TZ=UTC LC_ALL=C.UTF-8
prefix_map="-ffile-prefix-map=$root=."
site=$(realpath -m "${WEB_SITE:-$root/build/web/site}")
[[ -f $site/index.html ]] ||
    { echo "package.sh: no built site in $site (no index.html): build it with scripts/web/build-site.sh first" >&2; exit 1; }

step() { printf '\n== %s\n' "$1"; }

rm -rf "$out"
mkdir -p "$out"

step "Debian package"
# Debian's hardening flags; the build's own paths are mapped away.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cppflags=$(cd "$root" && dpkg-buildflags --get CPPFLAGS)
cxxflags=$(cd "$root" && dpkg-buildflags --get CXXFLAGS)
ldflags=$(cd "$root" && dpkg-buildflags --get LDFLAGS)
cmake -S "$root" -B "$work/linux" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVO_TESTS=OFF \
    -DCMAKE_CXX_FLAGS="$cppflags $cxxflags $prefix_map" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >/dev/null
cmake --build "$work/linux" -j "$jobs"
rm -rf "$work/cpack"
cpack --config "$work/linux/CPackConfig.cmake" -B "$work/cpack" >/dev/null
cp "$work/cpack"/*.deb "$out/"

# The files in path order under one folder, each with the commit's time and
# no extra fields, names stored as UTF-8 and marked so (the flag Windows'
# Explorer reads for 说明.txt). Info-ZIP's zip cannot set that flag.
make_zip() {  # folder (inside $work/stage), zip file
    python3 - "$work/stage" "$1" "$2" "$SOURCE_DATE_EPOCH" <<'PYTHON'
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
# and CR LF line ends.
readme_for_windows() {  # destination
    { printf '\xEF\xBB\xBF'; sed -e "s/@VERSION@/$version/g" -e 's/$/\r/' "$root/packaging/windows/说明.txt"; } >"$1"
}

for arch in win64 win32; do
    step "Windows zip ($arch)"
    toolchain=$root/cmake/mingw-w64.cmake
    [[ $arch == win32 ]] && toolchain=$root/cmake/mingw-w64-i686.cmake
    cmake -S "$root" -B "$work/$arch" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
        -DTAVO_TESTS=OFF -DCMAKE_CXX_FLAGS="$prefix_map" -DCMAKE_EXE_LINKER_FLAGS="-Wl,--no-insert-timestamp" >/dev/null
    cmake --build "$work/$arch" -j "$jobs" --target TavoSaveEditor mmTavoSaveEditor KCheatFile tavo
    folder=TavoSaveTools-$version-$arch
    rm -rf "$work/stage/$folder"
    mkdir -p "$work/stage/$folder"
    cp "$work/$arch"/programs/windows/{TavoSaveEditor,mmTavoSaveEditor,KCheatFile}.exe "$work/$arch/tavo/tavo.exe" \
        "$work/stage/$folder/"
    readme_for_windows "$work/stage/$folder/说明.txt"
    make_zip "$folder" "$out/$folder.zip"
done

step "web zip"
folder=TavoSaveTools-$version-web
rm -rf "$work/stage/$folder"
mkdir -p "$work/stage"
cp -R "$site" "$work/stage/$folder"
make_zip "$folder" "$out/$folder.zip"

step "SHA256SUMS"
(cd "$out" && sha256sum -- *.deb *.zip >SHA256SUMS && cat SHA256SUMS)
ls -l "$out"

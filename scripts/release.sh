# shellcheck shell=bash
# How the release's builds are configured (with common.sh), sourced by scripts/package.sh,
# which makes the release files from them, and by the scripts that test the
# same builds first (scripts/test-all.sh, scripts/windows/build-and-test.sh),
# so that a release is made from programs the tests ran, not compiled again:
#
#   release_configure KIND DIR [cmake options...]   KIND: linux, win64 or win32
#   release_build DIR [cmake --build options...]
#   release_make KIND [TARGET...]    the build of KIND in release_dir/KIND
#
# Both run with the commit's time as every date and time (SOURCE_DATE_EPOCH,
# also for Qt's resource compiler), in UTC and the C locale. Build paths are
# mapped away (-ffile-prefix-map), the Linux build has Debian's hardening
# flags and the Windows executables carry no link time, so two builds of one
# commit in any two folders give the same bytes. release_dir is where
# package.sh keeps them, one folder per KIND.

# shellcheck source=scripts/common.sh
source "$(dirname "${BASH_SOURCE[0]}")/common.sh"

# The physical path, symbolic links resolved: the compiler names the build
# folder in the debug information by getcwd(), and the prefix map must match
# that name to map it away.
release_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd -P)
# shellcheck disable=SC2034  # read by the scripts that source this file
release_dir=$release_root/build/package

# Runs a command with the release's time, zone and locale.
release_env() {
    (
        SOURCE_DATE_EPOCH=$(git -C "$release_root" log -1 --format=%ct)
        export SOURCE_DATE_EPOCH QT_RCC_SOURCE_DATE_OVERRIDE=$SOURCE_DATE_EPOCH TZ=UTC LC_ALL=C.UTF-8
        "$@"
    )
}

# Debian's flags of this name (CXXFLAGS, ...), with every hardening, but
# without debug information (-g): the package's programs are stripped
# (CPACK_STRIP_FILES), so it changed no byte of them but their build ID, and
# it took over a quarter of the Linux build's processor time (161 s -> 116 s).
hardening() {  # name
    (cd "$release_root" && DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CXXFLAGS_MAINT_STRIP=-g dpkg-buildflags --get "$1")
}

release_configure() {  # kind dir [cmake options...]
    local kind=$1 dir=$2 prefix_map="-ffile-prefix-map=$release_root=." options
    shift 2
    case $kind in
        linux)
            options=(-DCMAKE_CXX_FLAGS="$(hardening CPPFLAGS) $(hardening CXXFLAGS) $prefix_map"
                -DCMAKE_EXE_LINKER_FLAGS="$(hardening LDFLAGS)")
            ;;
        win64 | win32)
            local toolchain=$release_root/cmake/mingw-w64.cmake
            [[ $kind == win32 ]] && toolchain=$release_root/cmake/mingw-w64-i686.cmake
            # -static as the toolchain file has it, for the tests as well: the
            # flags given here take the place of the toolchain's.
            options=(-DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_CXX_FLAGS="$prefix_map"
                -DCMAKE_EXE_LINKER_FLAGS="-static -Wl,--no-insert-timestamp")
            ;;
        *)
            echo "release_configure: no kind \"$kind\" (linux, win64, win32)" >&2
            return 1
            ;;
    esac
    release_env cmake -S "$release_root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release "${options[@]}" "$@" >/dev/null
}

release_build() {  # dir [cmake --build options...]
    release_env cmake --build "$@"
}

# Brings the build of KIND in release_dir up to date (JOBS at a time, default
# 2): one already configured, as the tests leave theirs, keeps its options,
# its tests too; a new one is made without tests.
release_make() {  # kind [targets...]
    local kind=$1 dir=$release_dir/$1 tests=() targets=()
    shift
    [[ -f $dir/CMakeCache.txt ]] || tests=(-DTAVO_TESTS=OFF)
    [[ $# -eq 0 ]] || targets=(--target "$@")
    release_configure "$kind" "$dir" "${tests[@]}"
    release_build "$dir" -j "${JOBS:-2}" "${targets[@]}"
}

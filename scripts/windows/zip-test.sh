#!/usr/bin/env bash
# Checks the Windows zips as a player gets them:
#
#   scripts/windows/zip-test.sh ARTIFACT_DIR LINUX_TAVO
#
# Each TavoSaveTools-*-win64.zip / -win32.zip in ARTIFACT_DIR is unpacked into
# a folder with a Chinese name; it must hold exactly the three programs,
# tavo.exe and 说明.txt (UTF-8 with a byte-order mark and CR LF line ends, as
# Notepad opens it, with LICENSE inside), executables of its own kind that
# import only Windows' own DLLs. Under Wine, on a private Xvfb server in a
# fresh prefix, each program's window must appear with its caption and close
# on a click on its close box, and tavo.exe, run on a save in a folder with a
# Chinese name, must print what LINUX_TAVO prints and write the same bytes,
# and show Chinese right in a console of any code page.
#
# The 32-bit zip runs only where 32-bit Wine (wine32:i386) is installed and
# the kernel runs 32-bit programs; elsewhere it is checked without running,
# and the script says so.
#
# Debian packages: wine wine64 fonts-wine xvfb xdotool locales unzip
# binutils-mingw-w64-x86-64 binutils-mingw-w64-i686 fonts-noto-cjk
# python3-fonttools
set -euo pipefail
# shellcheck source=SCRIPTDIR/../common.sh
source "$(dirname "${BASH_SOURCE[0]}")/../common.sh"
expect_arguments $# 2 2 "ARTIFACT_DIR LINUX_TAVO"
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
artifacts=$(realpath "$1")
linux_tavo=$(realpath "$2")

common_init zip-test

wine32_usable() {
    [[ -x /usr/lib/wine/wine ]] && "$here/runs-32-bit.sh"
}

# What a zip must hold, and what its executables may import.
expected_files=$(printf '%s.exe\n' "${PROGRAMS[@]}" tavo && echo 说明.txt)
system_dlls='^(kernel32|user32|gdi32|comctl32|comdlg32|msvcrt|advapi32|shell32|ole32|oleaut32|uxtheme)\.dll$'

check_contents() {  # folder arch
    local folder=$1 arch=$2 format objdump exe dll
    [[ $(cd "$folder" && ls | LC_ALL=C sort) == "$(LC_ALL=C sort <<<"$expected_files")" ]] ||
        fail "$arch zip holds: $(cd "$folder" && ls | tr '\n' ' ')"
    local readme=$folder/说明.txt
    [[ $(head -c 3 "$readme" | od -An -tx1 | tr -d ' ') == efbbbf ]] || fail "$arch 说明.txt has no UTF-8 byte-order mark"
    iconv -f UTF-8 -t UTF-8 "$readme" >/dev/null || fail "$arch 说明.txt is not UTF-8"
    [[ $(grep -c $'\r$' "$readme") -eq $(wc -l <"$readme") ]] || fail "$arch 说明.txt has lines without CR LF"
    grep -q "$version" "$readme" || fail "$arch 说明.txt does not name version $version"
    [[ $(tr -d '\r' <"$readme") == *"$(<"$here/../../LICENSE")"* ]] || fail "$arch 说明.txt does not carry LICENSE"
    case $arch in
        win64) format=pei-x86-64 objdump=x86_64-w64-mingw32-objdump ;;
        win32) format=pei-i386 objdump=i686-w64-mingw32-objdump ;;
    esac
    for exe in "$folder"/*.exe; do
        LC_ALL=C "$objdump" -p "$exe" >"$work/headers"
        grep -q "file format $format\$" "$work/headers" || fail "$(basename "$exe") in the $arch zip is not $format"
        while read -r dll; do
            [[ ${dll,,} =~ $system_dlls ]] || fail "$(basename "$exe") in the $arch zip needs $dll"
        done < <(sed -n 's/^\tDLL Name: //p' "$work/headers")
    done
    echo "$arch: the five files, 说明.txt as Notepad reads it with the licence, $format executables needing only Windows' DLLs"
}

# Runs the Linux tavo and tavo.exe with the same arguments, the save paths
# given as each system names them, and compares status, output and error.
# SAVE in the arguments stands for the save, STDIN names a file for standard
# input. `same-error` compares standard error too; `status` only that both
# say something there (a message that names the path, which differs).
compare_tavo() {  # exe what save stdin args...
    local exe=$1 what=$2 save=$3 stdin=$4 windows_save linux_args=() windows_args=() arg
    shift 4
    windows_save=$(winepath -w "$save")
    for arg in "$@"; do
        linux_args+=("${arg//SAVE/$save}")
        windows_args+=("${arg//SAVE/$windows_save}")
    done
    local linux_status=0 windows_status=0
    "$linux_tavo" "${linux_args[@]}" <"$stdin" >"$work/linux.out" 2>"$work/linux.err" || linux_status=$?
    wine "$exe" "${windows_args[@]}" <"$stdin" >"$work/windows.out" 2>"$work/windows.err" || windows_status=$?
    [[ $linux_status == "$windows_status" ]] ||
        fail "tavo $*: exit status $windows_status on Windows, $linux_status on Linux: $(cat "$work/windows.err")"
    cmp -s "$work/linux.out" "$work/windows.out" || {
        diff "$work/linux.out" "$work/windows.out" | head -20 >&2
        fail "tavo $*: standard output differs"
    }
    if [[ $what == same-error ]]; then
        cmp -s "$work/linux.err" "$work/windows.err" || fail "tavo $*: standard error differs: $(cat "$work/windows.err")"
    elif [[ ! -s $work/linux.err || ! -s $work/windows.err ]]; then
        fail "tavo $*: a refusal without its reason on standard error"
    fi
    echo "  tavo $*: status $linux_status, same output"
}

check_tavo() {  # tavo.exe arch
    local exe=$1 arch=$2 folder="$work/存档 文件夹/$2"
    mkdir -p "$folder"
    head -c 16384 /dev/urandom >"$folder/农场.sav"
    cp "$folder/农场.sav" "$folder/农场-linux.sav"
    cp "$folder/农场.sav" "$folder/农场-windows.sav"
    : >"$work/empty"
    printf '{"money": 4321, "furniture": [1, 0, 1, 0]}' >"$work/record.json"
    compare_tavo "$exe" same-error "$folder/农场.sav" "$work/empty" show boy SAVE
    compare_tavo "$exe" same-error "$folder/农场.sav" "$work/empty" show girl -- SAVE
    compare_tavo "$exe" same-error "$folder/农场.sav" "$work/empty" set --dry-run boy SAVE money=1 'toolboxItem[3]=9'
    compare_tavo "$exe" same-error "$folder/农场.sav" "$work/empty" set boy SAVE nosuchField=1
    compare_tavo "$exe" same-error "$folder/农场.sav" "$work/empty" show cat SAVE
    compare_tavo "$exe" same-error "$folder/农场.sav" "$work/empty" --help
    compare_tavo "$exe" same-error "$folder/农场.sav" "$work/empty" set --help
    compare_tavo "$exe" status "$folder/没有这个文件.sav" "$work/empty" show boy SAVE
    grep -q '文件不存在' "$work/windows.err" || fail "tavo.exe on a missing save says: $(cat "$work/windows.err")"
    # The same edits by both, each on its own copy: the same bytes.
    "$linux_tavo" set boy "$folder/农场-linux.sav" money=123456 'toolboxItem[2]=5'
    wine "$exe" set boy "$(winepath -w "$folder/农场-windows.sav")" money=123456 'toolboxItem[2]=5'
    "$linux_tavo" set girl "$folder/农场-linux.sav" --json - <"$work/record.json"
    wine "$exe" set girl "$(winepath -w "$folder/农场-windows.sav")" --json - <"$work/record.json"
    cmp "$folder/农场-linux.sav" "$folder/农场-windows.sav" || fail "tavo.exe ($arch) wrote other bytes than Linux tavo"
    cmp -s "$folder/农场.sav" "$folder/农场-linux.sav" && fail "tavo set changed nothing"
    echo "  tavo set and set --json: the same bytes as Linux tavo's"
    # In a console (Wine makes one of a pseudo-terminal, here from script(1)),
    # Chinese shows whatever the console's code page: UTF-8 bytes written as
    # they are would come out garbled under 936 and 437.
    local codepage shown
    for codepage in 936 437 65001; do
        shown=$(script -qc "wine cmd /c \"chcp $codepage >nul & $(winepath -w "$exe") show cat x\"" /dev/null </dev/null |
            sed 's/\x1b\[[0-9;?]*[a-zA-Z]//g' | tr -d '\r')
        [[ $shown == *"存档版本“cat”不对"* ]] || fail "tavo.exe in a console with code page $codepage shows: $shown"
    done
    echo "  tavo.exe in a console with code page 936, 437 and 65001: Chinese shown right"
}

shopt -s nullglob
zips=("$artifacts"/TavoSaveTools-*-win64.zip "$artifacts"/TavoSaveTools-*-win32.zip)
shopt -u nullglob
[[ ${#zips[@]} -eq 2 ]] || fail "expected one win64 and one win32 zip in $artifacts"
version=$("$linux_tavo" --version | sed 's/^tavo //')

step "virtual display and Wine prefix"
start_xvfb 1280x1024
make_wine_prefix zip 96

for zipfile in "${zips[@]}"; do
    arch=$(basename "$zipfile" .zip)
    arch=${arch##*-}
    step "$(basename "$zipfile")"
    [[ $(basename "$zipfile") == "TavoSaveTools-$version-$arch.zip" ]] || fail "$(basename "$zipfile") does not carry version $version"
    unpacked=$work/下载/$arch
    mkdir -p "$unpacked"
    unzip -q "$zipfile" -d "$unpacked"
    folder=$unpacked/TavoSaveTools-$version-$arch
    [[ -d $folder ]] || fail "$(basename "$zipfile") does not unpack into TavoSaveTools-$version-$arch/"
    check_contents "$folder" "$arch"
    if [[ $arch == win32 ]] && ! wine32_usable; then
        echo "$arch: not run: this machine has no usable 32-bit Wine (wine32:i386 missing, or the kernel runs no 32-bit programs)"
        continue
    fi
    for program in "${PROGRAMS[@]}"; do
        open_and_close "${CAPTION[$program]}" close-box wine "$folder/$program.exe"
    done
    check_tavo "$folder/tavo.exe" "$arch"
done
echo "zip-test: passed"

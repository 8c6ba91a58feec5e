#!/usr/bin/env bash
# Exits 0 when this machine's kernel runs 32-bit x86 Linux programs, which
# 32-bit Wine (Debian's wine32:i386) is. Some containers' kernels do not: there
# wine32 cannot start, and once installed it even keeps `wine` from starting
# 64-bit programs, so it must not be installed there.
#
# The probe is the smallest 32-bit ELF program that calls exit(0): an ELF
# header, one loadable segment, and `mov eax,1; xor ebx,ebx; int 0x80`.
set -u
# shellcheck source=SCRIPTDIR/../common.sh
source "$(dirname "${BASH_SOURCE[0]}")/../common.sh"
common_init runs-32-bit
probe=$work/probe
{
    # ELF header: 32-bit, little-endian, executable, i386, entry 0x08048054,
    # program headers at 52, one of 32 bytes.
    printf '\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00'
    printf '\x02\x00\x03\x00\x01\x00\x00\x00\x54\x80\x04\x08\x34\x00\x00\x00'
    printf '\x00\x00\x00\x00\x00\x00\x00\x00\x34\x00\x20\x00\x01\x00\x00\x00\x00\x00\x00\x00'
    # Program header: load the file's 93 bytes at 0x08048000, readable and executable.
    printf '\x01\x00\x00\x00\x00\x00\x00\x00\x00\x80\x04\x08\x00\x80\x04\x08'
    printf '\x5d\x00\x00\x00\x5d\x00\x00\x00\x05\x00\x00\x00\x00\x10\x00\x00'
    # Code at 0x08048054.
    printf '\xb8\x01\x00\x00\x00\x31\xdb\xcd\x80'
} >"$probe"
chmod +x "$probe"
"$probe" 2>/dev/null

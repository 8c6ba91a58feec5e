#!/usr/bin/env bash
# Counts the system calls `tavo show EDITION SAVE` makes on the save itself.
#   bench/count_reads.sh TAVO SAVE EDITION
# strace logs every openat, read, pread64, lseek and close; the save's file
# descriptor is the one its openat returned, and only calls on that descriptor
# until its close count, which leaves out the reads of the program loader and
# of anything else the program opens.
set -euo pipefail

tavo="$1"
save="$2"
edition="$3"
log="$(mktemp)"
trap 'rm -f "$log"' EXIT

strace -o "$log" -e trace=openat,read,pread64,lseek,close "$tavo" show "$edition" "$save" >/dev/null

awk -v save="\"$save\"" '
    $0 ~ /^openat\(/ && index($0, save) { split($0, parts, "= "); fd = parts[2] + 0; open = 1; next }
    !open { if ($0 ~ /^(read|pread64)\(/) other++; next }
    $0 ~ "^close\\(" fd "\\)" { open = 0; next }
    $0 ~ "^(read|pread64)\\(" fd "," { reads++; if ($0 ~ /, 1\) += 1$/) oneByte++; next }
    $0 ~ "^lseek\\(" fd "," { seeks++ }
    END {
        printf "on the save (fd %d): %d reads, %d of them one byte; %d lseek\n", fd, reads, oneByte, seeks
        printf "reads on anything else (the loader reading libraries): %d\n", other
    }' "$log"

#!/usr/bin/env bash
# Lists every character of the programs' texts that a font lacks, with a text
# it stands in, and fails if there is any. The texts are the string literals
# of the windows, their lists and messages, and the dialog and file layers.
# Wine draws a character the substitute font lacks as an empty box: it does
# not look for it in another font.
#
#   scripts/windows/font-coverage.sh FAMILY
set -euo pipefail
# shellcheck source=SCRIPTDIR/../common.sh
source "$(dirname "${BASH_SOURCE[0]}")/../common.sh"
expect_arguments $# 1 1 "FAMILY"
family=$1
root=$common_root
export LC_ALL=C.UTF-8

IFS='|' read -r found file index < <(fc-match -f '%{family[0]}|%{file}|%{index}\n' "$family")
if [[ $found != "$family" ]]; then
    echo "font-coverage: there is no font \"$family\" (fontconfig offers \"$found\")" >&2
    exit 1
fi

# Every string literal of the programs' own code, one per line, unquoted.
literals() {
    find "$root"/{boyeditor,girleditor,rompatch,choicelists,dialog,fileio,programs/windows} \
        -name '*.cpp' -o -name '*.h' | sort |
        xargs grep -ohP '"(?:[^"\\]|\\.)*"' | sed 's/^"//; s/"$//'
}

# The code points of the text on standard input, in hex, once each.
code_points() {
    iconv -f UTF-8 -t UTF-32BE | od -An -v -tx4 --endian=big -w4 | tr -d ' ' | sort -u
}

# fontconfig's charset is a list of hex code points and ranges ("20-7e 3000").
texts=$(literals)
points=$(tr -d '\n' <<<"$texts" | code_points)
missing=$(awk -v charset="$(fc-query -i "$index" -f '%{charset}' "$file")" '
    function number(hex,    i, n) {
        n = 0
        for (i = 1; i <= length(hex); i++) n = n * 16 + index("0123456789abcdef", substr(tolower(hex), i, 1)) - 1
        return n
    }
    BEGIN {
        count = split(charset, ranges, " ")
        for (r = 1; r <= count; r++) {
            split(ranges[r], ends, "-")
            low[r] = number(ends[1])
            high[r] = ends[2] == "" ? low[r] : number(ends[2])
        }
    }
    {
        cp = number($1)
        if (cp < 32) next
        for (r = 1; r <= count; r++) if (cp >= low[r] && cp <= high[r]) next
        print $1
    }' <<<"$points")

if [[ -z $missing ]]; then
    echo "font-coverage: \"$family\" has each of the $(wc -l <<<"$points") characters of the programs' texts"
    exit 0
fi
echo "font-coverage: \"$family\" lacks these characters of the programs' texts:" >&2
for cp in $missing; do
    char=$(printf "\\U$cp")
    printf '  U+%s %s in "%s"\n' "${cp#0000}" "$char" "$(grep -F -m1 "$char" <<<"$texts")" >&2
done
exit 1

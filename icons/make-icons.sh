#!/usr/bin/env bash
# Draws each program's icon (a rounded square in the program's colour with
# its white initial) at 16, 32, 48, 64 and 256 pixels and writes the Windows
# icon files icons/<program>.ico, which the Linux programs embed too; the
# 256-pixel image is kept as PNG inside.
# Each size is drawn afresh, not scaled from another, so that large screens
# and Explorer's big views get sharp edges. The .ico files are checked in;
# run this after changing a colour or letter.
#
# Needs ImageMagick 6 and the DejaVu Sans Bold font (Debian fonts-dejavu-core).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
font=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
sizes=(16 32 48 64 256)

# program colour letter
programs=(
    "TavoSaveEditor #2e7d32 T"
    "mmTavoSaveEditor #c2185b M"
    "KCheatFile #1565c0 K"
)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One image: the square keeps a margin of 1/32 of the size, its corners a
# radius of 6/32, and the letter is 2/3 of the size high.
draw() {  # colour letter size file
    local colour=$1 letter=$2 size=$3 file=$4
    local edge far radius
    edge=$(bc -l <<<"$size / 32")
    far=$(bc -l <<<"$size - $edge - 1")
    radius=$(bc -l <<<"$size * 6 / 32")
    convert -size "${size}x${size}" xc:none \
        -fill "$colour" -draw "roundrectangle $edge,$edge $far,$far $radius,$radius" \
        -font "$font" -pointsize "$(bc -l <<<"$size * 0.66")" -fill white -gravity center -annotate +0+0 "$letter" \
        -define png:exclude-chunks=date,time PNG32:"$file"
}

for entry in "${programs[@]}"; do
    read -r name colour letter <<<"$entry"
    images=()
    for size in "${sizes[@]}"; do
        draw "$colour" "$letter" "$size" "$work/$name-$size.png"
        images+=("$work/$name-$size.png")
    done
    convert "${images[@]}" "$here/$name.ico"
    echo "$here/$name.ico"
done

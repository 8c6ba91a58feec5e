#!/usr/bin/env bash
# Writes the Linux desktop icons, icons/hicolor/<N>x<N>/apps/<program>.png,
# from the images inside each program's Windows icon (icons/<program>.ico),
# so that both systems show the same pictures; 128 pixels is scaled down from
# the 256-pixel image when the icon has one. The PNG files are checked in
# (the build needs no image tools); run this after changing an .ico file.
#
# Needs ImageMagick 6.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)


for ico in "$here"/*.ico; do
    name=$(basename "$ico" .ico)
    frame=0
    while read -r size; do
        dir=$here/hicolor/${size}x${size}/apps
        mkdir -p "$dir"
        convert "$ico[$frame]" -define png:exclude-chunks=date,time,tIME "PNG32:$dir/$name.png"
        echo "$dir/$name.png"
        if [[ $size == 256 ]]; then
            mkdir -p "$here/hicolor/128x128/apps"
            convert "$ico[$frame]" -filter Lanczos -resize 128x128 -define png:exclude-chunks=date,time,tIME \
                "PNG32:$here/hicolor/128x128/apps/$name.png"
            echo "$here/hicolor/128x128/apps/$name.png"
        fi
        frame=$((frame + 1))
    done < <(identify -format '%w\n' "$ico")
done

#!/usr/bin/env bash
# Times each program from its start to the first paint of its window, against
# a bare Qt dialog of the same size, in rounds of runs under a private Xvfb
# server, and reports the median of the per-round ratios and each one's peak
# memory. A second reference, the bare dialog with one line of Chinese text in
# the dialog font, shows how much of the difference any window with such text
# pays: finding the font and drawing its glyphs.
#   startup-bench.sh BUILD_DIR [ROUNDS]
# Builds what it needs (the programs, bare_dialog and first_paint_probe) in
# BUILD_DIR. ROUNDS defaults to 20.
# shellcheck source=SCRIPTDIR/../common.sh
source "$(dirname "${BASH_SOURCE[0]}")/../common.sh"
set -euo pipefail
expect_arguments $# 1 2 "BUILD_DIR [ROUNDS]"
build=$(realpath "$1")
rounds=${2:-20}

cmake --build "$build" --parallel 2 --target TavoSaveEditor mmTavoSaveEditor KCheatFile bare_dialog first_paint_probe \
    >/dev/null
programs=$build/programs/linux
probe=$programs/bench/first_paint_probe
bare=$programs/bench/bare_dialog

common_init startup-bench
# A black root (-br), so that a window shows black until its program paints it.
start_xvfb 1024x768 -br

# The value of one key=value field of a probe's line.
field() { tr ' ' '\n' <<<"$1" | sed -n "s/^$2=//p"; }

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# One line of text for the second reference: the program's title line.
declare -A title=(
    [TavoSaveEditor]="GBA青禾谷男孩版存档修改器  v1.04"
    [mmTavoSaveEditor]="GBA女生版青禾谷存档修改器  v1.0"
    [KCheatFile]="GBA 青禾谷女孩版 ROM修改器"
)

# Appends a probe line's fields to the files of one kind of run.
record() {
    local line=$1 kind=$2
    field "$line" paint_ms >>"$work/$kind.ms"
    field "$line" maxrss_kb >>"$work/$kind.kb"
}
ratios() { paste "$work/$1.ms" "$work/$2.ms" | awk '{ printf "%.4f\n", $1 / $2 }' | median; }
peak() { sort -n "$work/$1.kb" | tail -n1; }

printf '%-17s %9s %9s %9s %8s %8s %9s %9s %9s\n' program "ms" "bare ms" "+text ms" ratio "/+text" "peak KB" "bare KB" "+text KB"
for name in "${PROGRAMS[@]}"; do
    caption=${CAPTION[$name]}
    text=${title[$name]}
    # One run of each first, so that all find the fonts and libraries cached.
    warm=$("$probe" "$caption" "$programs/$name")
    size=("$(field "$warm" width)" "$(field "$warm" height)")
    "$probe" BareDialog "$bare" "${size[@]}" BareDialog >/dev/null
    "$probe" BareText "$bare" "${size[@]}" BareText "$text" >/dev/null

    rm -f "$work"/*.ms "$work"/*.kb
    for ((i = 0; i < rounds; i++)); do
        # Rotate which of the three starts first.
        runs=(program bare text)
        for ((k = 0; k < 3; k++)); do
            case ${runs[(i + k) % 3]} in
                program) record "$("$probe" "$caption" "$programs/$name")" program ;;
                bare) record "$("$probe" BareDialog "$bare" "${size[@]}" BareDialog)" bare ;;
                text) record "$("$probe" BareText "$bare" "${size[@]}" BareText "$text")" text ;;
            esac
        done
    done
    printf '%-17s %9.1f %9.1f %9.1f %8.2f %8.2f %9d %9d %9d\n' "$name" \
        "$(median <"$work/program.ms")" "$(median <"$work/bare.ms")" "$(median <"$work/text.ms")" \
        "$(ratios program bare)" "$(ratios program text)" "$(peak program)" "$(peak bare)" "$(peak text)"
done
echo "($rounds rounds per program; ms: median start to first paint; ratio: median of the per-round ratios;"
echo " KB: highest resident size seen)"

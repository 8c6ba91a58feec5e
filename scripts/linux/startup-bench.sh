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
set -euo pipefail

if [[ $# -lt 1 || $# -gt 2 ]]; then
    echo "usage: $0 BUILD_DIR [ROUNDS]" >&2
    exit 2
fi
build=$(realpath "$1")
rounds=${2:-20}

cmake --build "$build" --parallel 2 --target TavoSaveEditor mmTavoSaveEditor KCheatFile bare_dialog first_paint_probe \
    >/dev/null
programs=$build/programs/linux
probe=$programs/bench/first_paint_probe
bare=$programs/bench/bare_dialog

work=$(mktemp -d)
xvfb_pid=
cleanup() {
    if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2>/dev/null || true; wait "$xvfb_pid" 2>/dev/null || true; fi
    rm -rf "$work"
}
trap cleanup EXIT

# A black root (-br), so that a window shows black until its program paints it.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -br 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
for _ in $(seq 100); do
    [[ -s $work/display ]] && break
    sleep 0.1
done
[[ -s $work/display ]] || { cat "$work/xvfb.log" >&2; echo "startup-bench: Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$work/display")"
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

# The value of one key=value field of a probe's line.
field() { tr ' ' '\n' <<<"$1" | sed -n "s/^$2=//p"; }

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# One line of text for the second reference: the program's title line.
title_TavoSaveEditor="GBA青禾谷男孩版存档修改器  v1.04"
title_mmTavoSaveEditor="GBA女生版青禾谷存档修改器  v1.0"
title_KCheatFile="GBA 青禾谷女孩版 ROM修改器"

# Appends a probe line's fields to the files of one kind of run.
record() {
    local line=$1 kind=$2
    field "$line" paint_ms >>"$work/$kind.ms"
    field "$line" maxrss_kb >>"$work/$kind.kb"
}
ratios() { paste "$work/$1.ms" "$work/$2.ms" | awk '{ printf "%.4f\n", $1 / $2 }' | median; }
peak() { sort -n "$work/$1.kb" | tail -n1; }

printf '%-17s %9s %9s %9s %8s %8s %9s %9s %9s\n' program "ms" "bare ms" "+text ms" ratio "/+text" "peak KB" "bare KB" "+text KB"
for entry in TavoSaveEditor:TavoSaveEditor mmTavoSaveEditor:mmTavoSaveEditor KCheatFile:KelFileCheater; do
    name=${entry%%:*}
    caption=${entry#*:}
    title_var=title_$name
    text=${!title_var}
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

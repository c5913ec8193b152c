#!/usr/bin/env bash
# Runs the built program on a played script as a user's session would: a mesh imported and
# subdivided twice, a new sculpt layer, two strokes across the view, then the layer's strength
# set to 0. The view at strength 0 must be the view before the strokes (within the renderer's
# noise) and differ from the view with them; the strength set back to 1 brings the strokes back.
# The pictures stay in the output folder when one is given.
#   PlayedSculptLayerStrengthTest.sh <kalvex program> <mesh.obj> [output folder]
set -euo pipefail
program="$1"
mesh="$(cd "$(dirname "$2")" && pwd)/$(basename "$2")"
source "$(dirname "${BASH_SOURCE[0]}")/../../support/ScriptRunWork.sh"
make_script_work
out="$work/out"
if [ -n "${3:-}" ]; then
    mkdir -p "$3"
    out="$(cd "$3" && pwd)"
    rm -f "$out"/*.png
fi
# A stroke across the view at the height given, press to release in 100 moves.
stroke() {
    local y="$1" x0=0.35 x1=0.65
    echo "inputbutton 1 0 0 1 $x0 $y 0 1"
    awk -v a="$x0" -v b="$x1" -v y="$y" 'BEGIN { for (i = 1; i <= 100; ++i) printf "inputmove 1 0 0 1 %.5f %s 0\n", a + (b - a) * i / 100, y }'
    echo "inputbutton 0 0 0 1 $x1 $y 0 0"
}
{
    echo "importobj \"$mesh\" 0 0"
    echo 'menucommand "Subdivide faces"'
    echo 'menucommand "Subdivide faces"'
    echo 'brush "Sculpt"'
    echo 'newsculptlayer'
    echo 'savescreenshot "without.png"'
    stroke 0.45
    stroke 0.55
    echo 'savescreenshot "with.png"'
    echo 'setsculptlayeropacity 0'
    echo 'savescreenshot "zero.png"'
    echo 'setsculptlayeropacity 100'
    echo 'savescreenshot "again.png"'
} >"$work/run.kalvexscript"
play_script "$program" "$work/run.kalvexscript" "$out"
fail() { script_fail "$1" "$out"; }
[ "$status" -eq 0 ] || fail "exit status $status"
for picture in without with zero again; do
    [ -s "$out/$picture.png" ] || fail "$picture.png is missing"
done
# Pixels that differ by more than the renderer's rounding.
differing() { compare -metric AE -fuzz 3% "$out/$1.png" "$out/$2.png" null: 2>&1 || true; }
strokes="$(differing without with)"
zero="$(differing without zero)"
back="$(differing without again)"
echo "pixels changed by the strokes: $strokes; at strength 0 beside no strokes: $zero; at strength 1 again beside no strokes: $back"
[ "$strokes" -gt 200 ] || fail "the strokes changed only $strokes pixels"
[ "$zero" -le $((strokes / 50)) ] || fail "at strength 0, $zero pixels differ from the view without the strokes"
[ "$back" -ge $((strokes * 9 / 10)) ] || fail "at strength 1 again, only $back pixels differ from the view without the strokes"
echo "played sculpt layer strength passed"

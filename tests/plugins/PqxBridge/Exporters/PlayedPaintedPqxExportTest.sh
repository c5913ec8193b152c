#!/usr/bin/env bash
# Runs the built program on a played painting session: a plane imported, a paint layer made in
# the default material's "Diffuse" channel and stroked in red, then Export Selection to a
# ".pqx" name. The file must be written with a folder "<name>-files" beside it holding the
# channel's flattened image, whose stroke is red, and the file must name that image.
#   PlayedPaintedPqxExportTest.sh <kalvex program> <python3> <listing script> [output folder]
set -euo pipefail
program="$1"
python="$2"
listing="$3"
source "$(dirname "${BASH_SOURCE[0]}")/../../../support/ScriptRunWork.sh"
make_script_work
out="$work/out"
if [ -n "${4:-}" ]; then
    out="$(empty_output_folder "$4")"
fi
write_grid "$work/plane.obj"
x0=0.35 x1=0.65 y=0.5
{
    echo "importobj \"$work/plane.obj\" 0 0"
    red_stroke_lines "$x0" "$x1" "$y"
    # The view shows the channel's composite, whose tiles the export goes through.
    echo 'savescreenshot "painted-view.png"'
    echo 'menucommand "Select all"'
    echo 'exportfile "head.pqx"'
} >"$work/run.kalvexscript"
play_script "$program" "$work/run.kalvexscript" "$out" -test
fail() { script_fail "$1" "$out"; }
[ "$status" -eq 0 ] || fail "exit status $status"
[ -s "$out/head.pqx" ] || fail "head.pqx is missing"
flat="$out/head.pqx-files/Default Material_Flattened_Diffuse.png"
[ -s "$flat" ] || fail "the flattened image is missing: $(ls "$out/head.pqx-files" 2>&1 | paste -sd' ')"
red="$(convert "$flat" -fx 'r > 0.9 && g < 0.1 && b < 0.1 && a > 0.9 ? 1 : 0' -format '%[fx:round(mean*w*h)]' info:)"
[ "$red" -gt 100 ] || fail "the flattened image holds $red red texels"
"$python" "$listing" "$out/head.pqx" --lines >"$work/listing.txt" || fail "the listing cannot read head.pqx"
grep -q "Default Material_Flattened_Diffuse.png" "$work/listing.txt" || fail "the file does not name the flattened image"
echo "played painted interchange export passed: $red red texels"

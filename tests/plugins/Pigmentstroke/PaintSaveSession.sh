#!/usr/bin/env bash
# A scripted painting session saved and opened again: the program imports a textured plane,
# makes a paint layer, sets the brush colour to red with the script's colour command, strokes
# across the view with the Paint Brush, exports the layer and saves the scene with savekvx;
# then it starts a new scene, loads the saved file and exports the layer again. Both exports
# must hold the same painted texels, and every painted texel is red.
#   PaintSaveSession.sh <kalvex> <output folder>
set -euo pipefail
program="$1"
source "$(dirname "$0")/../../support/ScriptRunWork.sh"
make_script_work
out="$(empty_output_folder "$2")"

plane="$work/plane.obj"
write_grid "$plane"

x0=0.35 x1=0.65 y=0.5
{
    echo "importobj \"$plane\" 0 0"
    red_stroke_lines "$x0" "$x1" "$y"
    echo 'exportPaintLayer "painted.png" "Diffuse" "png"'
    echo 'savescreenshot "painted-view.png"'
    echo 'savekvx "scene.kvx"'
    echo 'newscene'
    echo "loadkvx \"$out/scene.kvx\" 0 0 0"
    echo 'selectpaintlayer "Red" "Diffuse"'
    echo 'exportPaintLayer "reloaded.png" "Diffuse" "png"'
    echo 'savescreenshot "reloaded-view.png"'
} >"$out/paint.kalvexscript"

cd "$out"
play_script "$program" "$out/paint.kalvexscript" "$out" -test
[ "$status" -eq 0 ] || script_fail "the program ended with $status" "$out"

failed=0
expect() {
    if [ "$2" = 1 ]; then echo "ok: $1"; else echo "FAILED: $1"; failed=1; fi
}
# The one file an export wrote for the name (the tile's position is added to it).
exported() {
    find "$out" -maxdepth 1 -name "$1*.png" ! -name "*-view.png" | sort | head -1
}
painted="$(exported painted)"
reloaded="$(exported reloaded)"
expect "the painted layer was exported" "$([ -n "$painted" ] && echo 1)"
expect "the saved scene has its layer's image beside it" "$(find "$out/scene-files" -name '*Red*' 2>/dev/null | grep -q . && echo 1)"
expect "the reloaded layer was exported" "$([ -n "$reloaded" ] && echo 1)"
[ -n "$painted" ] && [ -n "$reloaded" ] || exit 1
# The texels with any alpha.
count() { convert "$1" -alpha extract -threshold 0 -format '%[fx:round(mean*w*h)]' info:; }
before="$(count "$painted")"
after="$(count "$reloaded")"
echo "painted texels: $before before saving, $after after loading"
expect "the stroke painted texels" "$([ "$before" -gt 100 ] && echo 1)"
expect "the reloaded layer holds the same texels" "$(compare -metric AE "$painted" "$reloaded" null: 2>&1 | grep -qx 0 && echo 1)"
# Red, green and blue at their highest over the layer: red in full, no green or blue at all.
maxima="$(convert "$painted" -alpha off -channel RGB -separate -format '%[fx:maxima] ' info: | xargs)"
echo "the highest red, green and blue: $maxima"
expect "the paint is red" "$([ "$maxima" = "1 0 0" ] && echo 1)"
exit "$failed"

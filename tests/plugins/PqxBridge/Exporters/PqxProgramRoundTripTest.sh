#!/usr/bin/env bash
# Runs the built program on a played session as a user works: the geometry "Head" (a 6 × 6
# quad grid with its coordinates in one tile) subdivided twice, two sculpt layers stroked on
# level 2 at strengths 70 and 40, three paint layers stroked in the default material's
# "Diffuse" (the second in Multiply at 50, the third in Screen at 75), the scene saved as
# "s.kvx", "Export Layers as Blendshapes" on, every face selected and Export Selection to
# "head.pqx" (flattened), "head-layered.pqx" (layers kept) and "head-text.pqx" (layers kept,
# "Export ASCII PQX" on). Each file must be written with its paint files beside it and the
# export must log no problem; the binary files must list one mesh "Head" of level 2's vertex
# and face counts with two blend-shape channels, and the flattened or layered diffuse texture.
# Then each file is imported into a new scene and exported again: the mesh, its coordinates,
# the sculpt layers' strengths and the paint layers must come back. A textured OBJ model goes
# out and back the same way and keeps its corners, coordinates and positions.
#   PqxProgramRoundTripTest.sh <kalvex program> <python3> <listing script> <textured OBJ> [output folder]
set -euo pipefail
program="$1"
python="$2"
listing="$3"
model="$4"
source "$(dirname "${BASH_SOURCE[0]}")/../../../support/ScriptRunWork.sh"
make_script_work
out="$work/out"
if [ -n "${5:-}" ]; then
    out="$(empty_output_folder "$5")"
fi
write_grid "$work/grid.obj" 6
{
    echo 'g Head'
    cat "$work/grid.obj"
} >"$work/Head.obj"
# A stroke across the view at the height given, press to release in 40 moves.
stroke() {
    local y="$1" x0=0.35 x1=0.65
    echo "inputbutton 1 0 0 1 $x0 $y 0 1"
    awk -v a="$x0" -v b="$x1" -v y="$y" 'BEGIN { for (i = 1; i <= 40; ++i) printf "inputmove 1 0 0 1 %.5f %s 0\n", a + (b - a) * i / 40, y }'
    echo "inputbutton 0 0 0 1 $x1 $y 0 0"
}
paint_layer() {
    echo "newpaintlayer \"$1\" 8 256 \"Diffuse\" \"png\""
    echo "setbrushcolor $2"
    stroke "$3"
}
{
    echo "importobj \"$work/Head.obj\" 0 0"
    echo 'menucommand "Select all"'
    echo 'menucommand "Subdivide faces"'
    echo 'menucommand "Subdivide faces"'
    echo 'brush "Sculpt"'
    echo 'newsculptlayer'
    stroke 0.45
    echo 'setsculptlayeropacity 70'
    echo 'newsculptlayer'
    stroke 0.55
    echo 'setsculptlayeropacity 40'
    echo 'brush "Paint Brush"'
    echo 'setbrushsize 0.15'
    paint_layer Red "1 0 0" 0.4
    paint_layer Green "0 1 0" 0.5
    echo 'paintlayersetblendmode "Multiply"'
    echo 'setpaintlayeropacity 50'
    paint_layer Blue "0 0 1" 0.6
    echo 'paintlayersetblendmode "Screen"'
    echo 'setpaintlayeropacity 75'
    echo 'savekvx "s.kvx"'
    echo 'setattribute Preferences "" "Export Layers as Blendshapes" true'
    echo 'menucommand "Select all"'
    echo 'exportfile "head.pqx"'
    echo 'setattribute Preferences "" "Flatten Paint Layers On Export" false'
    echo 'exportfile "head-layered.pqx"'
    echo 'setattribute Preferences "" "Export ASCII PQX" true'
    echo 'exportfile "head-text.pqx"'
    # Each file imported into a new scene as File > Import does, and that scene exported again.
    echo 'setattribute Preferences "" "Export ASCII PQX" false'
    for name in head head-layered head-text; do
        echo "importobj \"$out/$name.pqx\" 0 0"
        echo 'menucommand "Select all"'
        echo "exportfile \"back-$name.pqx\""
    done
    echo "importobj \"$model\" 0 0"
    echo 'menucommand "Select all"'
    echo 'exportfile "model.pqx"'
    echo "importobj \"$out/model.pqx\" 0 0"
    echo 'menucommand "Select all"'
    echo 'exportfile "back-model.pqx"'
} >"$work/run.kalvexscript"
play_script "$program" "$work/run.kalvexscript" "$out" -test
fail() { script_fail "$1" "$out"; }
[ "$status" -eq 0 ] || fail "exit status $status"
[ -s "$out/s.kvx" ] || fail "s.kvx is missing"
for name in head head-layered head-text; do
    [ -s "$out/$name.pqx" ] || fail "$name.pqx is missing"
done
exporting="$(grep -c "^Exporting PQX file " "$work/stdout.txt" || true)"
[ "$exporting" -eq 8 ] || fail "\"Exporting PQX file\" was logged $exporting times"
# Every problem of an export is logged with one of these texts.
problems='not supported in Pqx|will be ignored|Failed to save texture|Fatal error exporting|Cannot find ptex|could not be determined|no usable attribute|uv values cross'
# The model's own coordinates cross tile borders, which its export warns of: only the session counts.
logged="$(sed '/^Exporting PQX file .*\/model\.pqx$/,$d' "$work/stdout.txt" | grep -E "$problems" || true)"
[ -z "$logged" ] || fail "the export logged problems: $(echo "$logged" | head -3)"
[ -s "$out/head.pqx-files/Default Material_Flattened_Diffuse.png" ] || fail "the flattened image is missing"
for layer in Red Green Blue; do
    # A layer saved with the scene keeps the file type it was saved in.
    for name in head-layered head-text; do
        ls "$out/$name.pqx-files/Default Material_$layer."* >/dev/null 2>&1 || fail "$name.pqx has no image of layer $layer"
    done
done
# array_length <listing> <line start>: the number of values in the first listed array of the line.
array_length() {
    grep -m1 "$2" "$work/$1.txt" | sed 's/^[^[]*\[//; s/\]$//' | tr ',' '\n' | grep -c .
}
# Level 2 of the 6 × 6 grid: 24 × 24 faces over 25 × 25 vertices.
check_listing() {
    "$python" "$listing" "$out/$1.pqx" --lines >"$work/$1.txt" || fail "the listing cannot read $1.pqx"
    local models
    models="$(grep -c '^value /Objects/Model 2 S Mesh$' "$work/$1.txt" || true)"
    [ "$models" -eq 1 ] || fail "$1.pqx holds $models mesh models"
    grep -q '^value /Objects/Model 1 S Model::Head$' "$work/$1.txt" || fail "$1.pqx has no model Head"
    local corners vertices
    corners="$(array_length "$1" '^value /Objects/Geometry/PolygonVertexIndex 0 ')"
    [ "$corners" = $((24 * 24 * 4)) ] || fail "$1.pqx has $corners corners"
    vertices="$(array_length "$1" '^value /Objects/Geometry/Vertices 0 ')"
    [ "$vertices" = $((25 * 25 * 3)) ] || fail "$1.pqx has $vertices vertex coordinates"
    local channels
    channels="$(grep -c '^value /Objects/Deformer 2 S BlendShapeChannel$' "$work/$1.txt" || true)"
    [ "$channels" -eq 2 ] || fail "$1.pqx has $channels blend-shape channels"
    # An imported material beside the new scene's own "Default Material" is numbered.
    grep -Eq '^value /Objects/Material 1 S Material::Default Material( [0-9]+)?$' "$work/$1.txt" ||
        fail "$1.pqx has no Default Material"
}
check_listing head
grep -q '^value /Objects/Texture 1 S Texture::Default Material_Flattened_Diffuse$' "$work/head.txt" ||
    fail "head.pqx has no flattened diffuse texture"
check_listing head-layered
grep -q 'S LayeredTexture::Default Material_Diffuse$' "$work/head-layered.txt" ||
    fail "head-layered.pqx has no layered diffuse texture"
grep -q 'Model::Head' "$out/head-text.pqx" || fail "head-text.pqx names no model Head"

# same_arrays <listing> <other listing> <line start> <tolerance>: the first listed arrays of the
# line hold as many values, each within the tolerance of the other's.
same_arrays() {
    "$python" - "$work/$1.txt" "$work/$2.txt" "$3" "$4" <<'PY' || fail "$2.pqx differs from $1.pqx in $3"
import re, sys
def values(path, start):
    for line in open(path):
        if re.match(start, line):
            return [float(v) for v in line[line.index('[') + 1:line.rindex(']')].split(',') if v]
    return None
a, b = values(sys.argv[1], sys.argv[3]), values(sys.argv[2], sys.argv[3])
sys.exit(0 if a and b and len(a) == len(b) and all(abs(x - y) <= float(sys.argv[4]) for x, y in zip(a, b)) else 1)
PY
}
# same_geometry <listing> <other listing>: the first mesh's corners and coordinates exactly, its
# positions within 1e-5.
same_geometry() {
    same_arrays "$1" "$2" '^value /Objects/Geometry/PolygonVertexIndex 0 ' 0
    same_arrays "$1" "$2" '^value /Objects/Geometry/LayerElementUV/UVIndex 0 ' 0
    same_arrays "$1" "$2" '^value /Objects/Geometry/LayerElementUV/UV 0 ' 0
    same_arrays "$1" "$2" '^value /Objects/Geometry/Vertices 0 ' 1e-5
}
# What came back: the mesh's corners and coordinates exactly, its positions (the layers' offsets
# applied as the import applies them) within 1e-5, both sculpt layers at their strengths and the
# paint as it went out, pixel for pixel; the text file comes back as the layered binary one.
for name in head head-layered head-text; do
    [ -s "$out/back-$name.pqx" ] || fail "back-$name.pqx is missing"
    check_listing "back-$name"
    sent="$name"
    [ "$name" != head-text ] || sent=head-layered
    same_geometry "$sent" "back-$name"
    strengths="$(sed -n 's|^value /Objects/Deformer/DeformPercent 0 D ||p' "$work/back-$name.txt" | sort -n | paste -sd' ')"
    [ "$strengths" = "40.0 70.0" ] || fail "back-$name.pqx has the layer strengths \"$strengths\""
done
grep -q '^value /Objects/Texture 1 S Texture::.*_Flattened_Diffuse$' "$work/back-head.txt" ||
    fail "the flattened paint did not come back"
# same_pixels <image> <image>: no pixel differs.
same_pixels() {
    local differing
    differing="$(compare -metric AE "$1" "$2" null: 2>&1 || true)"
    [ "$differing" = 0 ] || fail "$(basename "$2") came back with $differing other pixels"
}
same_pixels "$out/head.pqx-files/Default Material_Flattened_Diffuse.png" "$(ls "$out/back-head.pqx-files/"*_Flattened_Diffuse.* | head -1)"
for name in head-layered head-text; do
    for layer in Red Green Blue; do
        grep -q "^value /Objects/Texture 1 S Texture::.*_$layer\$" "$work/back-$name.txt" ||
            fail "the paint layer $layer did not come back from $name.pqx"
        same_pixels "$(ls "$out/$name.pqx-files/"*_$layer.* | head -1)" "$(ls "$out/back-$name.pqx-files/"*_$layer.* | head -1)"
    done
    modes="$(sed -n 's|^value /Objects/LayeredTexture/BlendModes [0-9] I ||p' "$work/back-$name.txt" | paste -sd' ')"
    [ "$modes" = "0 2 12" ] || fail "the layers of $name.pqx came back in the modes \"$modes\""
    alphas="$(sed -n 's|^value /Objects/LayeredTexture/Alphas [0-9] D ||p' "$work/back-$name.txt" | paste -sd' ')"
    [ "$alphas" = "1.0 0.5 0.75" ] || fail "the layers of $name.pqx came back at \"$alphas\""
done
for name in model back-model; do
    "$python" "$listing" "$out/$name.pqx" --lines >"$work/$name.txt" || fail "the listing cannot read $name.pqx"
    [ "$(grep -c '^value /Objects/Model 2 S Mesh$' "$work/$name.txt" || true)" -eq 1 ] || fail "$name.pqx holds no single mesh"
done
same_geometry model back-model
echo "program round trip passed"

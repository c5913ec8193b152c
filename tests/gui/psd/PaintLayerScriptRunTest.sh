#!/usr/bin/env bash
# Runs the built program on a played script as a user's recorded session would: a textured
# quad, an image imported as a paint layer (the view then shows it, so its tile moves to the
# graphics card) and the layer exported again. The exported file must hold the image's pixels
# and the log must not report a failed write.
#   PaintLayerScriptRunTest.sh <kalvex program>
set -euo pipefail
program="$1"
source "$(dirname "${BASH_SOURCE[0]}")/../../support/ScriptRunWork.sh"
make_script_work
write_quad "$work/quad.obj" textured
# Four colours, so that a flipped or turned export differs from the source.
convert -size 32x32 xc:red -size 32x32 xc:lime +append \
    \( -size 32x32 xc:blue -size 32x32 xc:yellow +append \) -append "$work/Paint.png"
cat >"$work/run.kalvexscript" <<SCRIPT
importobj "$work/quad.obj" 0 0
importPaintLayer "$work/Paint.png" "Diffuse"
exportPaintLayer "layer.png" "8,i"
SCRIPT
play_script "$program" "$work/run.kalvexscript" "$work/out"
fail() { script_fail "$1" "$work/out"; }
[ "$status" -eq 0 ] || fail "exit status $status"
grep -q 'PaintLayerOperation: Execute Insert new layer' "$work/stdout.txt" || fail "the layer was not imported"
if grep -q '^Failed to save texture file' "$work/stdout.txt"; then fail "the export reported a failed write"; fi
[ -s "$work/out/layer.png" ] || fail "no exported layer"
differing="$(compare -metric AE "$work/out/layer.png" "$work/Paint.png" null: 2>&1 || true)"
[ "$differing" = "0" ] || fail "the exported layer differs from the imported image in $differing pixels"
echo "played paint layer export passed"

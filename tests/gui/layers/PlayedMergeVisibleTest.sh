#!/usr/bin/env bash
# Runs the built program on a played script as a user's recorded session would: three images
# imported as paint layers of a textured quad (red, green hidden, blue at half strength), the
# visible ones merged, the result exported; then the merge undone and the top layer exported.
# The merged layer must hold red with blue over it at half strength, and the undone one the
# blue image again.
#   PlayedMergeVisibleTest.sh <kalvex program>
set -euo pipefail
program="$1"
source "$(dirname "${BASH_SOURCE[0]}")/../../support/ScriptRunWork.sh"
make_script_work
write_quad "$work/quad.obj" textured
convert -size 32x32 xc:red "$work/Red.png"
convert -size 32x32 xc:lime "$work/Green.png"
convert -size 32x32 "xc:rgba(0,0,255,0.5)" "$work/Blue.png"
cat >"$work/run.kalvexscript" <<SCRIPT
importobj "$work/quad.obj" 0 0
importPaintLayer "$work/Red.png" "Diffuse"
importPaintLayer "$work/Green.png" "Diffuse"
setpaintlayervisibility 0
importPaintLayer "$work/Blue.png" "Diffuse"
mergevisiblepaint
exportPaintLayer "merged.png" "8,i"
undo
exportPaintLayer "undone.png" "8,i"
SCRIPT
play_script "$program" "$work/run.kalvexscript" "$work/out"
fail() { script_fail "$1" "$work/out"; }
# The colour of the picture's centre as "r,g,b,a" in 0…255.
centre() { convert "$1" -format '%[fx:int(255*p{16,16}.r+0.5)],%[fx:int(255*p{16,16}.g+0.5)],%[fx:int(255*p{16,16}.b+0.5)],%[fx:int(255*p{16,16}.a+0.5)]' info:; }
near() { [ "$1" -ge $(($2 - 2)) ] && [ "$1" -le $(($2 + 2)) ]; }
[ "$status" -eq 0 ] || fail "exit status $status"
grep -q 'Merge layer' "$work/stdout.txt" || fail "no merge was played"
if grep -q 'memory shortage' "$work/stdout.txt"; then fail "the merge reported a memory shortage"; fi
[ -s "$work/out/merged.png" ] && [ -s "$work/out/undone.png" ] || fail "an export is missing"
IFS=, read -r r g b a <<<"$(centre "$work/out/merged.png")"
near "$r" 128 && [ "$g" -eq 0 ] && near "$b" 128 && [ "$a" -eq 255 ] || fail "the merged layer holds $r,$g,$b,$a, not red with blue at half strength"
differing="$(compare -metric AE "$work/out/undone.png" "$work/Blue.png" null: 2>&1 || true)"
[ "$differing" = "0" ] || fail "after the undo the top layer differs from its image in $differing pixels"
echo "played merge visible passed"

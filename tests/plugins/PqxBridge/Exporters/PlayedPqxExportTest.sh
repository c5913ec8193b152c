#!/usr/bin/env bash
# Runs the built program on a played script as a user's session would: a textured quad
# imported, the default material's diffuse colour set as the colour picker sets it, all of it
# selected, then Export Selection to a ".pqx" name. The file must be written, list as a whole
# binary interchange file with one mesh model whose material carries that colour, and the log
# must say "Exporting PQX file" once.
#   PlayedPqxExportTest.sh <kalvex program> <python3> <listing script> [output folder]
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
write_quad "$work/quad.obj" textured
{
    echo "importobj \"$work/quad.obj\" 0 0"
    echo 'setattribute KVStandardMaterial "Default Material" Diffuse "C 1 0.5 0.25 1"'
    # The export writes the selected faces: all of them.
    echo 'menucommand "Select all"'
    echo 'exportfile "quad.pqx"'
} >"$work/run.kalvexscript"
play_script "$program" "$work/run.kalvexscript" "$out"
fail() { script_fail "$1" "$out"; }
[ "$status" -eq 0 ] || fail "exit status $status"
[ -s "$out/quad.pqx" ] || fail "quad.pqx is missing"
exporting="$(grep -c "^Exporting PQX file .*quad\.pqx$" "$work/stdout.txt" || true)"
[ "$exporting" -eq 1 ] || fail "\"Exporting PQX file\" was logged $exporting times"
"$python" "$listing" "$out/quad.pqx" --lines >"$work/listing.txt" || fail "the listing cannot read quad.pqx"
models="$(grep -c '^value /Objects/Model 2 S Mesh$' "$work/listing.txt" || true)"
[ "$models" -eq 1 ] || fail "the file holds $models mesh models"
grep -q '^value /Objects/Geometry/LayerElementUV/Name 0 S uvSet1$' "$work/listing.txt" || fail "the file has no UV set"
grep -q '^value /Objects/Material 1 S Material::Default Material$' "$work/listing.txt" ||
    fail "the file has no material \"Default Material\""
# The property's name, its three type words, then red, green and blue.
diffuse="$(grep -A6 '^value /Objects/Material/Properties70/P 0 S DiffuseColor$' "$work/listing.txt" |
    sed -n 's|^value /Objects/Material/Properties70/P [456] D ||p' | paste -sd' ')"
[ "$diffuse" = "1.0 0.5 0.25" ] || fail "the material's diffuse colour is \"$diffuse\""
echo "played interchange export passed"

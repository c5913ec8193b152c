#!/usr/bin/env bash
# Runs the built program in test mode on a played script of the interchange plug-in's seven
# self-test commands, one "PluginTest Pqx<case>" line each, as a recorded session replays them.
# The run must end normally with its report, log no failed check, and show that the cases ran:
# the texture-layer case logs the name of its upper file texture once.
#   PlayedSelfTestTest.sh <kalvex program> [output folder]
set -euo pipefail
program="$1"
source "$(dirname "${BASH_SOURCE[0]}")/../../../support/ScriptRunWork.sh"
make_script_work
out="$work/out"
if [ -n "${2:-}" ]; then
    out="$(empty_output_folder "$2")"
fi
for name in Exporter ImportMesh ExportMesh ExporterOpts ExportMaterial ExportTextureLayer ExportFlattenedTextureLayer; do
    echo "PluginTest Pqx$name"
done >"$work/run.kalvexscript"
# The texture-layer case writes its layers' files beside the current folder: the scratch one.
cd "$work"
play_script "$program" "$work/run.kalvexscript" "$out" -test
fail() { script_fail "$1" "$out"; }
[ "$status" -eq 0 ] || fail "exit status $status"
grep -q '^\*\*\*\* End Benchmark output \*\*\*\*$' "$work/stdout.txt" || fail "the run did not reach its report"
failed="$(cat "$work/stdout.txt" "$work/stderr.txt" | grep -c "UnitTest assert failed" || true)"
[ "$failed" -eq 0 ] || fail "$failed failed checks were logged"
named="$(grep -c '^Default_TestLayer$' "$work/stdout.txt" || true)"
[ "$named" -eq 1 ] || fail "the texture-layer case named its upper layer $named times"
echo "played self-test passed"

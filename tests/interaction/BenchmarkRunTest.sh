#!/usr/bin/env bash
# Runs the built program as a user would for a benchmark: a short script with a section, an
# OBJ import, a few recorded pointer events and a screenshot, under a virtual X server when
# there is no display. It must exit 0, print the report between its two marker lines and
# leave the section's bar and the screenshot in the benchmark folder.
#   BenchmarkRunTest.sh <kalvex program>
set -euo pipefail
program="$1"
source "$(dirname "${BASH_SOURCE[0]}")/../support/ScriptRunWork.sh"
make_script_work
write_quad "$work/quad.obj"
cat >"$work/run.kalvexscript" <<SCRIPT
// A short benchmark
sectionstart "Import (0-1000)"
importobj "$work/quad.obj" 0 0
inputbutton 1 0 0 1 0.5 0.5 0 1
inputmove 1 0 0 1 0.55 0.5 0
inputmove 1 0 0 1 0.6 0.52 0
inputbutton 0 0 0 1 0.6 0.52 0 0
sectionend
savescreenshot "view.png"
SCRIPT
run=("$program" -benchmark "$work/run.kalvexscript" -benchmarkfolder "$work/out")
if [ -z "${DISPLAY:-}" ]; then
    run=(xvfb-run -a -s "-screen 0 1280x1024x24" "${run[@]}")
fi
status=0
"${run[@]}" >"$work/stdout.txt" 2>"$work/stderr.txt" || status=$?
fail() {
    echo "FAILED: $1"
    echo "--- stdout"; cat "$work/stdout.txt"
    echo "--- stderr"; tail -n 40 "$work/stderr.txt"
    echo "--- benchmark folder"; ls -la "$work/out"
    exit 1
}
[ "$status" -eq 0 ] || fail "exit status $status"
report="$(sed -n '/^\*\*\*\* Start Benchmark output \*\*\*\*$/,/^\*\*\*\* End Benchmark output \*\*\*\*$/p' "$work/stdout.txt")"
[ -n "$report" ] || fail "no report between the marker lines"
grep -q '^\*\*\*\* End Benchmark output \*\*\*\*$' <<<"$report" || fail "no end marker"
grep -Eq '^Import \(0-1000\): [0-9.e+-]+ secs, -?[0-9]+ bytes$' <<<"$report" || fail "no section line"
grep -Eq '^Overall score: [0-9]+$' <<<"$report" || fail "no score"
grep -Eq '^Time to do it all = ' <<<"$report" || fail "no whole-run time"
[ -s "$work/out/section Import (0-1000) performance (0-1000).png" ] || fail "no bar"
[ -s "$work/out/view.png" ] || fail "no screenshot"
echo "benchmark run passed"

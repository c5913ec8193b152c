#!/usr/bin/env bash
# One stroke as a new user makes it: the program imports a mesh into an empty scene,
# subdivides it the given number of times, and strokes once across the middle of the view
# with the Sculpt tool at the size and strength it has after the import. The sculpted level
# and the view are saved before and after the stroke, the stroke's time is printed, and the
# checker compares them (no vertex moves by the brush radius, the box grows by less, the view
# changes only near the stroke).
#   StrokeSession.sh <kalvex> <kalvex-stroke-check> <mesh.obj> <levels> <output folder>
set -euo pipefail
program="$1"
checker="$2"
mesh="$(cd "$(dirname "$3")" && pwd)/$(basename "$3")"
levels="$4"
out="$5"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
rm -f "$out"/before.* "$out"/after.*
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
export HOME="$home"

# The stroke: press at 30 % of the view's width, 200 moves to 70 %, release, all at mid height.
x0=0.3 x1=0.7 y=0.5
{
    echo "importobj \"$mesh\" 0 0"
    for _ in $(seq 1 "$levels"); do echo 'menucommand "Subdivide faces"'; done
    # The tool the user picks first (the program may already start with it).
    echo 'brush "Sculpt"'
    # The export writes the selected faces: all of them, before the pictures are taken.
    echo 'menucommand "Select all"'
    echo 'exportfile "before.obj"'
    echo 'savescreenshot "before.png"'
    # The drag, then the end of the stroke apart: the release, and the picture it leaves
    # (the screenshot lets the view draw what the stroke changed first).
    echo 'sectionstart "Stroke"'
    echo "inputbutton 1 0 0 1 $x0 $y 0 1"
    awk -v a="$x0" -v b="$x1" -v y="$y" 'BEGIN { for (i = 1; i <= 200; ++i) printf "inputmove 1 0 0 1 %.5f %s 0\n", a + (b - a) * i / 200, y }'
    echo 'sectionend'
    echo 'sectionstart "Release"'
    echo "inputbutton 0 0 0 1 $x1 $y 0 0"
    echo 'sectionend'
    echo 'sectionstart "Picture"'
    echo 'savescreenshot "after.png"'
    echo 'sectionend'
    echo 'exportfile "after.obj"'
} >"$out/stroke.kalvexscript"

run=("$program" -benchmark "$out/stroke.kalvexscript" -benchmarkfolder "$out")
if [ -z "${DISPLAY:-}" ]; then
    run=(xvfb-run -a -s "-screen 0 1280x1024x24" "${run[@]}")
fi
status=0
"${run[@]}" >"$out/stdout.txt" 2>"$out/stderr.txt" || status=$?
if [ "$status" -ne 0 ]; then
    echo "FAILED: the program ended with $status"
    tail -n 40 "$out/stderr.txt"
    exit 1
fi
section() { sed -n "s/^$1: \\([0-9.e+-]*\\) secs.*/\\1/p" "$out/stdout.txt" | head -1; }
drag="$(section Stroke)" release="$(section Release)" picture="$(section Picture)"
echo "$(basename "$mesh") at level $levels: the drag took ${drag:-?} s; after the last move the release took ${release:-?} s" \
    "and the picture with its screenshot ${picture:-?} s"
"$checker" "$mesh" "$out/before.obj" "$out/after.obj" "$out/before.png" "$out/after.png" "$x0" "$x1" "$y"

#!/usr/bin/env bash
# The test-mode object selection tool as a user works it on a real model: the program (in test
# mode, where the tool is offered) imports the mesh, subdivides it once into quads, picks
# "Pickstroke" and clicks on the mesh in the middle of the view. The click selects the
# connected part under it (a part of the model, not all of it, on a model made of separate
# parts), a second click on that part adds nothing, and the view then shows the red, green
# and blue direction lines of the recorded faces. The selected faces are exported after each
# click and the view is saved.
#   PickstrokeSession.sh <kalvex> <mesh.obj> <output folder>
set -euo pipefail
program="$1"
mesh="$(cd "$(dirname "$2")" && pwd)/$(basename "$2")"
out="$3"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
rm -f "$out"/*.obj "$out"/*.png
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
export HOME="$home"

click() {
    echo "inputbutton 1 0 0 1 $1 $2 0 1"
    echo "inputbutton 0 0 0 1 $1 $2 0 0"
}
{
    echo "importobj \"$mesh\" 0 0"
    # One level of subdivision, as a user adds for detail: the faces become quads.
    echo 'menucommand "Subdivide faces"'
    echo 'savescreenshot "start.png"'
    echo 'brush "Pickstroke"'
    click 0.5 0.5
    echo 'exportfile "first.obj"'
    echo 'savescreenshot "first.png"'
    click 0.5 0.5
    echo 'exportfile "second.obj"'
    echo 'savescreenshot "second.png"'
} >"$out/pickstroke.kalvexscript"

run=("$program" -test -benchmark "$out/pickstroke.kalvexscript" -benchmarkfolder "$out")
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

faces() {
    if [ -f "$out/$1.obj" ]; then grep -c '^f ' "$out/$1.obj" || true; else echo 0; fi
}
# The pixels of the picture in exactly that colour.
pixels() {
    convert "$out/$1.png" -alpha off -fill black +opaque "$2" -fill white -opaque "$2" \
        -format '%[fx:round(mean*w*h)]' info:
}
# Each polygon of the file becomes as many quads as it has corners.
total="$(awk '/^f / { n += NF - 1 } END { print n }' "$mesh")"
first="$(faces first)" second="$(faces second)"
failed=0
expect() {
    if [ "$2" = 1 ]; then echo "ok: $1"; else echo "FAILED: $1"; failed=1; fi
}
echo "faces of the model $total; selected after the first click $first, after the second $second"
for colour in 'rgb(255,0,0)' 'rgb(0,255,0)' 'rgb(0,0,255)'; do
    before="$(pixels start "$colour")" after="$(pixels first "$colour")"
    echo "$colour pixels: $before before the click, $after after it"
    expect "the click draws $colour lines" "$([ "$after" -gt "$before" ] && echo 1)"
done
expect "the click selects a part of the model" "$([ "$first" -gt 0 ] && [ "$first" -lt "$total" ] && echo 1)"
expect "a click on the selected part adds nothing" "$([ "$second" = "$first" ] && echo 1)"
exit "$failed"

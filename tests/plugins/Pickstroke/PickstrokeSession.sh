#!/usr/bin/env bash
# The test-mode object selection tool as a user works it on a real model: the program (in test
# mode, where the tool is offered) imports the mesh, subdivides it once into quads, picks
# "Pickstroke" and clicks on the mesh in the middle of the view. The click selects the
# connected part under it (a part of the model, not all of it, on a model made of separate
# parts), a second click on that part adds nothing, and the view then shows the red, green
# and blue direction lines of the recorded faces. The selected faces are exported after each
# click and the view's window pixels are saved (the lines are drawn over the view's picture,
# which the program's plain capture does not hold).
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

run=("$program" -test -capture3dview -benchmark "$out/pickstroke.kalvexscript" -benchmarkfolder "$out")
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
# The pixels of the picture in which one channel (0 red, 1 green, 2 blue) exceeds both others by
# more than 31 %: the lines are drawn at 90 % over the model, so they are not pure.
pixels() {
    local c="$2" a=$((($2 + 1) % 3)) b=$((($2 + 2) % 3))
    convert "$out/$1.png" -alpha off -separate \
        \( -clone "$c" -clone "$a" -compose minus_src -composite -threshold 31% \) \
        \( -clone "$c" -clone "$b" -compose minus_src -composite -threshold 31% \) \
        -delete 0-2 -compose multiply -composite -format '%[fx:round(mean*w*h)]' info:
}
# Each polygon of the file becomes as many quads as it has corners.
total="$(awk '/^f / { n += NF - 1 } END { print n }' "$mesh")"
first="$(faces first)" second="$(faces second)"
failed=0
expect() {
    if [ "$2" = 1 ]; then echo "ok: $1"; else echo "FAILED: $1"; failed=1; fi
}
echo "faces of the model $total; selected after the first click $first, after the second $second"
for channel in 0 1 2; do
    colour="$(echo red green blue | cut -d' ' -f$((channel + 1)))"
    before="$(pixels start "$channel")" after="$(pixels first "$channel")"
    echo "$colour pixels: $before before the click, $after after it"
    expect "the click draws $colour lines" "$([ "$after" -gt "$before" ] && echo 1)"
done
expect "the click selects a part of the model" "$([ "$first" -gt 0 ] && [ "$first" -lt "$total" ] && echo 1)"
expect "a click on the selected part adds nothing" "$([ "$second" = "$first" ] && echo 1)"
exit "$failed"

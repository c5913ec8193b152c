#!/usr/bin/env bash
# The selection tools as a new user works them on a real model: the program imports the mesh
# into an empty scene and subdivides it once, picks "Faces" and strokes across the middle of the view, undoes and
# redoes the stroke, deselects part of it with Ctrl, clicks beside the mesh (everything is
# deselected) and undoes that click, then picks "Objects" and clicks on the mesh, and runs
# "Select all" and "Select invert" with their undo. After each step the selected faces are
# exported (no file when none is selected) and the view is saved, so the face counts can be
# compared and the pictures looked at.
#   MaskdabSession.sh <kalvex> <mesh.obj> <output folder>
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

ctrl=67108864
# A stroke from x0 to x1 at height y with the modifier bits.
stroke() {
    local x0="$1" x1="$2" y="$3" modifiers="$4"
    echo "inputbutton 1 0 0 1 $x0 $y $modifiers 1"
    awk -v a="$x0" -v b="$x1" -v y="$y" -v m="$modifiers" \
        'BEGIN { for (i = 1; i <= 40; ++i) printf "inputmove 1 0 0 1 %.5f %s %d\n", a + (b - a) * i / 40, y, m }'
    echo "inputbutton 0 0 0 1 $x1 $y $modifiers 0"
}
click() {
    echo "inputbutton 1 0 0 1 $1 $2 0 1"
    echo "inputbutton 0 0 0 1 $1 $2 0 0"
}
step() {
    echo "exportfile \"$1.obj\""
    echo "savescreenshot \"$1.png\""
}
{
    echo "importobj \"$mesh\" 0 0"
    # One level of subdivision, as a user adds for detail: the faces become quads.
    echo 'menucommand "Subdivide faces"'
    echo 'brush "Faces"'
    step start
    stroke 0.35 0.65 0.5 0
    step stroke
    echo 'undo'
    step undone
    echo 'redo'
    step redone
    stroke 0.45 0.55 0.5 "$ctrl"
    step deselected
    click 0.02 0.02
    step cleared
    echo 'undo'
    step reselected
    echo 'brush "Objects"'
    click 0.5 0.5
    step object
    echo 'menucommand "Select all"'
    step all
    echo 'undo'
    step allundone
    echo 'menucommand "Select invert"'
    step inverted
    echo 'undo'
    step invertundone
} >"$out/selection.kalvexscript"

run=("$program" -test -benchmark "$out/selection.kalvexscript" -benchmarkfolder "$out")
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

# The selected face count after a step: the faces of its export, 0 without one.
faces() {
    if [ -f "$out/$1.obj" ]; then grep -c '^f ' "$out/$1.obj" || true; else echo 0; fi
}
# Each polygon of the file becomes as many quads as it has corners.
total="$(awk '/^f / { n += NF - 1 } END { print n }' "$mesh")"
failed=0
expect() {
    local what="$1" ok="$2"
    if [ "$ok" = 1 ]; then echo "ok: $what"; else echo "FAILED: $what"; failed=1; fi
}
start="$(faces start)" stroke="$(faces stroke)" undone="$(faces undone)" redone="$(faces redone)"
deselected="$(faces deselected)" cleared="$(faces cleared)" reselected="$(faces reselected)"
object="$(faces object)" all="$(faces all)" allundone="$(faces allundone)"
inverted="$(faces inverted)" invertundone="$(faces invertundone)"
echo "faces of the model $total; selected: start $start, stroke $stroke, undone $undone, redone $redone," \
    "deselected $deselected, cleared $cleared, reselected $reselected, object $object, all $all," \
    "all undone $allundone, inverted $inverted, invert undone $invertundone"
expect "nothing is selected at the start" "$([ "$start" = 0 ] && echo 1)"
expect "the stroke selects some faces, not all" "$([ "$stroke" -gt 0 ] && [ "$stroke" -lt "$total" ] && echo 1)"
expect "undo takes the stroke back" "$([ "$undone" = 0 ] && echo 1)"
expect "redo selects the same faces again" "$([ "$redone" = "$stroke" ] && echo 1)"
expect "a Ctrl stroke deselects some of them" \
    "$([ "$deselected" -lt "$stroke" ] && [ "$deselected" -gt 0 ] && echo 1)"
expect "a click beside the mesh deselects everything" "$([ "$cleared" = 0 ] && echo 1)"
expect "undo of that click reselects exactly those faces" "$([ "$reselected" = "$deselected" ] && echo 1)"
expect "Objects selects the clicked mesh whole" "$([ "$object" -gt "$reselected" ] && echo 1)"
expect "Select all selects every face" "$([ "$all" = "$total" ] && echo 1)"
expect "undo of Select all is one step" "$([ "$allundone" = "$object" ] && echo 1)"
expect "Select invert selects the others" "$([ "$inverted" = $((total - object)) ] && echo 1)"
expect "undo of Select invert is one step" "$([ "$invertundone" = "$object" ] && echo 1)"
exit "$failed"

#!/usr/bin/env bash
# The move, rotate and scale tools as a user tries them in the program: a box is imported,
# Translate drags from the handles' centre in the middle of the view, Rotate turns freely
# from a press on the box away from the rings, and Scale drags the turned box from the
# centre; one undo follows the move. The view is saved before and after each step; the moved, turned and scaled views
# must differ from the first, and the undone one must equal it. The pictures stay in the
# output folder.
#   GizmoSession.sh <kalvex> <mesh.obj> <output folder>
set -euo pipefail
program="$1"
mesh="$(cd "$(dirname "$2")" && pwd)/$(basename "$2")"
out="$3"
mkdir -p "$out"
out="$(cd "$out" && pwd)"
rm -f "$out"/*.png
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
export HOME="$home"

# A drag: press, 20 moves, release.
drag() {
    local x0="$1" y0="$2" x1="$3" y1="$4"
    echo "inputbutton 1 0 0 1 $x0 $y0 0 1"
    awk -v a="$x0" -v b="$x1" -v c="$y0" -v d="$y1" \
        'BEGIN { for (i = 1; i <= 20; ++i) printf "inputmove 1 0 0 1 %.5f %.5f 0\n", a + (b - a) * i / 20, c + (d - c) * i / 20 }'
    echo "inputbutton 0 0 0 1 $x1 $y1 0 0"
}
{
    echo "importobj \"$mesh\" 0 0"
    echo 'brush "Translate"'
    echo 'savescreenshot "before.png"'
    drag 0.5 0.5 0.6 0.45
    echo 'savescreenshot "translate.png"'
    echo 'undo'
    echo 'savescreenshot "undone.png"'
    echo 'brush "Rotate"'
    drag 0.35 0.6 0.45 0.6
    echo 'savescreenshot "rotate.png"'
    echo 'brush "Scale"'
    drag 0.5 0.5 0.6 0.5
    echo 'savescreenshot "scale.png"'
} >"$out/gizmo.kalvexscript"

run=("$program" -benchmark "$out/gizmo.kalvexscript" -benchmarkfolder "$out")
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
for picture in before translate undone rotate scale; do
    [ -s "$out/$picture.png" ] || { echo "FAILED: no $picture.png"; exit 1; }
done
failed=0
for picture in translate rotate scale; do
    if cmp -s "$out/before.png" "$out/$picture.png"; then
        echo "FAILED: the $picture drag left the view as it was"
        failed=1
    fi
done
if ! cmp -s "$out/before.png" "$out/undone.png"; then
    echo "FAILED: the undo did not bring the view back"
    failed=1
fi
[ "$failed" -eq 0 ] && echo "the three tools moved, turned and scaled the box; the undo restored it ($out)"
exit "$failed"

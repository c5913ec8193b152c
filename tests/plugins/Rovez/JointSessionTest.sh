#!/usr/bin/env bash
# Runs the built program with a fresh home as a user would: the log lists the posing and
# marquee plug-ins among the plug-ins in memory, and a scripted session on a generated
# cylinder (a joint created by a drag along it, a pose drag, undo and redo) runs to its end
# and leaves its screenshots, which are kept in the output folder.
#   JointSessionTest.sh <kalvex program> <output folder>
set -euo pipefail
program="$1"
output="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export HOME="$work/home"
mkdir -p "$HOME" "$work/out" "$output"
# A cylinder of 32 × 40 quads along y, facing outwards.
awk 'BEGIN {
    A = 32; L = 40
    for (r = 0; r <= L; ++r)
        for (i = 0; i < A; ++i)
            printf "v %.5f %.5f %.5f\n", cos(6.2831853 * i / A), r * 0.2 - 4, sin(6.2831853 * i / A)
    for (r = 0; r < L; ++r)
        for (i = 0; i < A; ++i) {
            j = (i + 1) % A
            printf "f %d %d %d %d\n", (r + 1) * A + i + 1, (r + 1) * A + j + 1, r * A + j + 1, r * A + i + 1
        }
}' >"$work/cylinder.obj"
cat >"$work/session.kalvexscript" <<SCRIPT
// A joint on a cylinder, posed
importobj "$work/cylinder.obj" 0 0
savescreenshot "before.png"
brush "Create Joint"
inputbutton 1 0 0 1 0.5 0.5 0 1
inputmove 1 0 0 1 0.5 0.49 0
inputmove 1 0 0 1 0.5 0.44 0
inputmove 1 0 0 1 0.5 0.38 0
inputbutton 0 0 0 1 0.5 0.38 0 0
savescreenshot "created.png"
brush "Pose"
inputbutton 1 0 0 1 0.5 0.3 0 1
inputmove 1 0 0 1 0.52 0.3 0
inputmove 1 0 0 1 0.56 0.31 0
inputmove 1 0 0 1 0.62 0.32 0
inputbutton 0 0 0 1 0.62 0.32 0 0
savescreenshot "posed.png"
undo
redo
savescreenshot "after.png"
SCRIPT
run=("$program" -benchmark "$work/session.kalvexscript" -benchmarkfolder "$work/out")
if [ -z "${DISPLAY:-}" ]; then
    run=(xvfb-run -a -s "-screen 0 1280x1024x24" "${run[@]}")
fi
status=0
"${run[@]}" >"$work/stdout.txt" 2>"$work/stderr.txt" || status=$?
fail() {
    echo "FAILED: $1"
    echo "--- stdout"; tail -n 60 "$work/stdout.txt"
    echo "--- stderr"; tail -n 40 "$work/stderr.txt"
    exit 1
}
[ "$status" -eq 0 ] || fail "exit status $status"
plugins="$(sed -n '/^Plugins in memory:$/,/^$/p' "$work/stdout.txt")"
grep -Eq $'^\t[0-9]+: Rovez - Rotating/scaling/moving vertices using bones, ' <<<"$plugins" || fail "Rovez not in memory"
grep -Eq $'^\t[0-9]+: MarqueeBrush - ' <<<"$plugins" || fail "MarqueeBrush not in memory"
grep -q 'Create Joint\[Create Joint\] brush selected' "$work/stdout.txt" || fail "the joint creation tool was not chosen"
grep -q 'Pose\[Pose\] brush selected' "$work/stdout.txt" || fail "the pose tool was not chosen"
for shot in before created posed after; do
    [ -s "$work/out/$shot.png" ] || fail "no screenshot $shot.png"
    cp "$work/out/$shot.png" "$output/$shot.png"
done
echo "joint session passed"

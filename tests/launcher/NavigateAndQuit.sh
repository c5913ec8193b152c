#!/usr/bin/env bash
# Starts the program on a small subdivided torus as a new user would (a fresh home folder),
# turns the camera with an Alt + left-button drag and zooms with the wheel, checking that the
# window's pixels change each time, switches the wireframe with W and ends the program with
# Ctrl+Q, which must end it with 0. The pictures and the log stay in the output folder.
# Arguments: the program, the main-window test program (it saves the torus), the output
# folder. Needs an X display (xvfb-run), xdotool and ImageMagick.
set -euo pipefail
source "$(dirname "$0")/ProgramSteps.sh"
program="$1"
writer="$2"
output="$3"
mkdir -p "$output"
new_user_home
cd "$home"

save_scene KALVEX_TORUS_SCENE LauncherScene.SavesASubdividedTorus torus.kvx

# Files come before the switches on the command line.
start_program torus.kvx -test -quiet >"$output/console.txt" 2>&1
wait_for_window '^Kalvex x64'

grab() {
    import -window "$window" "$output/$1.png"
}
# Pixels that differ between two pictures.
differ() {
    compare -metric AE "$output/$1.png" "$output/$2.png" null: 2>&1 | cut -d' ' -f1 || true
}
# The first paint may come late on a loaded machine: wait (bounded) until the picture has
# settled on more than one colour.
for _ in $(seq 1 60); do
    sleep 0.5
    grab start
    colours="$(identify -format '%k' "$output/start.png")"
    [ "$colours" -gt 1 ] || continue
    sleep 1
    grab settled
    [ "$(differ start settled)" = "0" ] && break
done
read -r width height < <(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: \([0-9]*\)x\([0-9]*\).*/\1 \2/p')
cx=$((width / 2))
cy=$((height / 2))
xdotool windowfocus --sync "$window"
sleep 0.5

# Alt + left-button drag across the middle of the window turns the camera.
xdotool mousemove --window "$window" "$cx" "$cy"
xdotool keydown alt mousedown 1
for step in 1 2 3 4 5 6 7 8; do
    xdotool mousemove --window "$window" $((cx + 15 * step)) $((cy + 5 * step))
    sleep 0.05
done
xdotool mouseup 1 keyup alt
sleep 1
grab turned
changed="$(differ settled turned)"
echo "the drag changed $changed pixels"
[ "$changed" != "0" ] || { echo "the drag did not turn the camera"; exit 1; }

# The wheel zooms.
xdotool mousemove --window "$window" "$cx" "$cy"
xdotool click --repeat 3 --delay 100 4
sleep 1
grab zoomed
changed="$(differ turned zoomed)"
echo "the wheel changed $changed pixels"
[ "$changed" != "0" ] || { echo "the wheel did not zoom"; exit 1; }

xdotool key w
sleep 1
grab wireframe

quit_with_ctrl_q
log="$(find "$home" -name kalvex.log | head -1)"
[ -n "$log" ] || { echo "no log file"; exit 1; }
cp "$log" "$output/kalvex.log"
grep -q 'Turning wireframe on shaded on' "$log" || { echo "W did not switch the wireframe on"; exit 1; }
# The scene's meshes, levels and cameras find their class templates.
expect_templates_found "$output/console.txt" "$log"
echo "turned, zoomed, switched the wireframe and quit cleanly"

#!/usr/bin/env bash
# The hot box and the marking menus as a new user meets them (a fresh home folder, the program
# started from that folder) on a model of the test models: holding the space bar shows the hot
# box, pressing its "Sculpt Tools" button shows that radial menu, moving onto the east wedge
# and releasing makes "Flatten" the current tool, releasing the space bar closes the hot box;
# a right press over the 3D view's background shows the radial "Display" menu. After Ctrl+Q the
# recorded script holds the tool's menu command. The screenshots stay in the output folder.
# Arguments: the program, the model, the output folder. Needs an X display (xvfb-run),
# xdotool and ImageMagick.
set -euo pipefail
source "$(dirname "$0")/ProgramSteps.sh"
program="$1"
model="$2"
output="$3"
home_with_model
start_program model.obj -test -quiet -savebenchmark rec
wait_for_window '^Kalvex x64'
sleep 4
xdotool windowfocus --sync "$window"
window_geometry
shot_delay=1
# The colour of a pixel of a screenshot, in window coordinates.
pixel() { convert "$output/$1.png" -format "%[pixel:p{$2,$3}]" info:; }
differ() { compare -metric AE "$output/$1.png" "$output/$2.png" null: 2>&1 | cut -d' ' -f1 || true; }
# The middle of the 3D view, well inside it.
cx=$((WIDTH * 2 / 5))
cy=$((HEIGHT * 2 / 5))
xdotool mousemove "$((X + cx))" "$((Y + cy))"
shot 1-start

xdotool keydown space
shot 2-hotbox
# The "Sculpt Tools" button lies 110 pixels left of the cursor: black at alpha 217 over the view
# (probed below its label).
button="$(pixel 2-hotbox "$((cx - 110))" "$((cy + 25))")"
echo "hot box button pixel: $button"
[[ "$button" =~ ^srgba?\(([0-9]+), ]] && [ "${BASH_REMATCH[1]}" -lt 60 ] ||
    { echo "no hot box button under the cursor's left"; exit 1; }

xdotool mousemove "$((X + cx - 110))" "$((Y + cy))"
sleep 0.3
xdotool mousedown 1
shot 3-sculpt-tools-menu
[ "$(differ 2-hotbox 3-sculpt-tools-menu)" != "0" ] || { echo "the marking menu did not show"; exit 1; }
xdotool mousemove "$((X + cx - 110 + 80))" "$((Y + cy))"
sleep 0.5
xdotool mouseup 1
sleep 0.5
xdotool keyup space
shot 4-after-hotbox
[ "$(differ 1-start 4-after-hotbox)" != "0" ] || { echo "the chosen tool changed nothing"; exit 1; }

# The background at the view's top left: the radial "Display" menu.
xdotool mousemove "$((X + 200))" "$((Y + 200))"
sleep 0.3
xdotool mousedown 3
shot 5-display-menu
xdotool mouseup 3
[ "$(differ 4-after-hotbox 5-display-menu)" != "0" ] || { echo "the Display menu did not show"; exit 1; }
xdotool key Escape
shot 6-display-closed

quit_with_ctrl_q
# A relative script name is taken in the working folder, which start-up settles beside the
# program.
script=""
for folder in "$(dirname "$program")" "$(dirname "$program")/../work dir"; do
    [ -f "$folder/rec.kalvexscript" ] && script="$folder/rec.kalvexscript" && break
done
[ -n "$script" ] || { echo "no rec.kalvexscript"; exit 1; }
mv "$script" "$output/rec.kalvexscript"
script="$output/rec.kalvexscript"
grep -q '^menucommand "Tools - Flatten"$' "$script" || { cat "$script"; echo "the chosen tool was not recorded"; exit 1; }
echo "recorded: $(grep -c menucommand "$script") menu command(s)"

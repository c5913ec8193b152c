#!/usr/bin/env bash
# The panels as a new user meets them (a fresh home folder) with the spider model open: the
# middle button drags the "UV View" tab onto the East frame; a right click on the central tab
# bar and the keys of "New Tab" > "Properties" > "Camera" open a camera tab; Create >
# Materials > the first material opens a floating panel 300 pixels wide, which Escape closes.
# The screenshots of every step stay in the output folder for a person to look at.
# Arguments: the program, the model, the output folder. Needs an X display (xvfb-run),
# xdotool and ImageMagick.
set -euo pipefail
source "$(dirname "$0")/ProgramSteps.sh"
program="$1"
model="$2"
output="$3"
home_with_model
start_program -test -quiet "$home/model.obj"
wait_for_window
sleep 3
xdotool windowfocus --sync "$window"
window_geometry
shot 1-start

# The "UV View" tab is the second of the central tab bar; the East frame's tabs lie right of
# the 3D view.
at 110 35
sleep 0.3
xdotool mousedown 2
for step in $(seq 1 10); do
    at "$((110 + step * 56))" "$((35 + step * 10))"
    sleep 0.1
done
xdotool mouseup 2
shot 2-uv-view-dragged-east

# The context menu of the central tab bar, right of its tabs.
at 300 34
xdotool click 3
sleep 0.8
xdotool key Up Right
sleep 0.4
xdotool key Up Up Right
shot 3-new-tab-properties-menu
xdotool key Down Return
shot 4-camera-tab

# Create > Materials > the first material class.
at 107 10
xdotool click 1
sleep 0.6
at 140 118
sleep 0.6
at 300 118
xdotool click 1
sleep 1
panel="$(xdotool search --onlyvisible --name '^Material$' | head -1 || true)"
[ -n "$panel" ] || { echo "no floating panel for the new material"; exit 1; }
eval "$(xdotool getwindowgeometry --shell "$panel" | sed 's/^/PANEL_/')"
shot 5-material-panel
[ "$PANEL_WIDTH" -eq 300 ] || { echo "the material panel is $PANEL_WIDTH pixels wide"; exit 1; }
xdotool windowfocus --sync "$panel"
xdotool key Escape
sleep 0.8
if xdotool search --onlyvisible --name '^Material$' >/dev/null 2>&1; then
    echo "Escape left the material panel open"
    exit 1
fi
shot 6-panel-closed

quit_with_ctrl_q
echo "dragged a tab, opened a camera tab and a material panel, closed it with Escape"

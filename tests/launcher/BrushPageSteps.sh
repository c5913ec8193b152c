#!/usr/bin/env bash
# The brush page of the "Properties" tab as a new user works it, with the spider model open:
# 150 typed into "Size", "X" chosen in "Mirror", a stamp chosen in its tray, "Use Stamp Image"
# unticked and ticked again and the stamp turned, "Flood" pressed and undone, "Advanced" opened by its triangle with "Steady Stroke"
# ticked and its distance set. Then another tool chosen and the first one again: a chosen tool
# runs its brush operation, and the tab shows that operation's attributes, which carry the
# size and stamp set on the page; a curve of the "Falloff" tray is chosen for it. The
# screenshots of every step stay in the output folder for a person to look at.
# Arguments: the program, the model, the output folder. Needs an X display (xvfb-run with a
# 1280 × 1024 screen), xdotool and ImageMagick.
set -euo pipefail
source "$(dirname "$0")/ProgramSteps.sh"
program="$1"
model="$2"
output="$3"
home_with_model
start_program -test -quiet "$home/model.obj"
wait_for_window
sleep 3
xdotool windowsize --sync "$window" 1270 1000
sleep 2
xdotool windowfocus --sync "$window"
window_geometry
click() { at "$1" "$2"; sleep 0.2; xdotool click 1; sleep 0.4; }

# The splitter between the layer panel and the properties tab, dragged up so the whole page shows.
at 1126 332
sleep 0.3
xdotool mousedown 1
for step in 1 2 3 4 5 6; do
    at 1126 "$((332 - step * 45))"
    sleep 0.1
done
xdotool mouseup 1
shot 1-brush-page

click 1111 195
xdotool key ctrl+a
xdotool type 150
xdotool key Return
shot 2-size-150

click 1121 243
xdotool key Down Return
shot 3-mirror-x

# "Use Stamp Image" waits for a stamp picture: choosing the first picture of the Stamp tray
# ticks it; the user unticks and ticks it again.
click 742 780
shot 4-stamp-chosen
click 1002 291
shot 4-use-stamp-off
click 1002 291
shot 4-use-stamp-on
click 1043 324
shot 5-stamp-turned

click 1120 573
sleep 2
shot 6-flooded
xdotool key ctrl+z
sleep 1
shot 7-flood-undone

click 1004 633
shot 8-advanced-open
click 1002 486
click 1093 509
xdotool key ctrl+a
xdotool type 6
xdotool key Return
shot 9-steady-stroke-6
click 68 780
shot 10-other-tool
click 26 780
shot 11-first-tool-again

shot 12-operation-attributes
click 796 756
sleep 0.5
click 700 790
shot 13-falloff-curve-chosen

quit_with_ctrl_q
echo "worked the brush page: size, mirror, stamp, flood, steady stroke; tool change to the operation's attributes and falloff"

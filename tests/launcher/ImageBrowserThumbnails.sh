#!/usr/bin/env bash
# The image browser as a new user meets it, with the spider model open: on the "Image Browser"
# tab the folder of pictures is typed into the folder box; its thumbnails appear; a click shows
# a picture with its info line; Space steps to the next one, "+" brightens it, an Alt + right
# button drag zooms it; with the Sculpt tool chosen, "Set Stamp" makes the shown picture the
# stamp. The screenshots of every step stay in the output folder for a person to look at.
# Arguments: the program, the model, a folder of pictures, the output folder. Needs an X
# display (xvfb-run), xdotool and ImageMagick.
set -euo pipefail
source "$(dirname "$0")/ProgramSteps.sh"
program="$1"
model="$2"
pictures="$3"
output="$4"
home_with_model
folder="$home/pictures"
mkdir -p "$folder/subfolder"
cp "$pictures"/*.png "$folder/"
start_program -test -quiet "$home/model.obj"
wait_for_window
sleep 4
xdotool windowsize --sync "$window" 1200 900
sleep 1
xdotool windowfocus --sync "$window"
window_geometry
shot_delay=1
log="$(ls "$home"/Documents/Kalvex/*/data/Logs/kalvex.log)"

# The third tab of the central panel.
at 205 34
xdotool click 1
shot 1-image-browser-tab

show_folder_in_image_browser "$folder"
shot 2-thumbnails

# The second item of the first row: the first picture after the folder.
at 215 210
xdotool click 1
shot 3-picture-shown
xdotool key space
sleep 0.5
xdotool key plus
shot 4-next-picture-brighter

at 650 380
xdotool keydown alt
sleep 1
xdotool mousedown 3
sleep 0.5
for step in 1 2 3 4 5 6; do
    at "$((650 + step * 8))" "$((380 + step * 8))"
    sleep 0.1
done
xdotool mouseup 3
xdotool keyup alt
shot 5-zoomed

# The Sculpt tool, then "Set Stamp" of the tool row.
at 27 680
xdotool click 1
sleep 0.5
at 597 118
xdotool click 1
shot 6-stamp-set
quit_with_ctrl_q
grep -q "Stamp set to $folder/" "$log" || { echo "no stamp was set from the browser"; exit 1; }
echo "showed $(ls "$folder"/*.png | wc -l) pictures as thumbnails and set one as stamp"

#!/usr/bin/env bash
# The thumbnail list, the style sheet editor and the diagnostic windows as a new user meets
# them in test mode: on the "Image Browser" tab a folder of pictures is typed in; clicking two
# thumbnails moves the selection frame from the one to the other, and a double click on the
# folder item enters the (empty) folder; Windows > Style Sheet Editor applies a sheet that turns
# the whole window blue and takes it away again, and "Close" hides the editor; Ctrl+P in the 3D
# view opens the performance window, which Escape closes; Help > System Information shows the
# report. The screenshots of every step stay in the output folder for a person to look at.
# Arguments: the program, the output folder. Needs an X display (xvfb-run), xdotool and
# ImageMagick.
set -euo pipefail
source "$(dirname "$0")/ProgramSteps.sh"
program="$1"
output="$2"
mkdir -p "$output"
new_user_home
cd "$home"
folder="$home/pictures"
mkdir -p "$folder/subfolder"
for colour in red green blue orange; do
    convert -size 320x240 "gradient:$colour-white" "$folder/$colour.png"
done

fail() {
    echo "$1"
    exit 1
}
# The share of the picture's pixels that have exactly the colour (0 to 1).
share_of() {
    convert "$1" -alpha off -fill black +opaque "$2" -fill white -opaque "$2" -format '%[fx:mean]' info:
}
# Waits up to 10 s until no visible window of the program has a title matching the pattern.
wait_until_gone() {
    for _ in $(seq 1 20); do
        [ -z "$(xdotool search --all --onlyvisible --pid "$pid" --name "$1" 2>/dev/null || true)" ] && return 0
        sleep 0.5
    done
    fail "the window '$1' is still shown"
}

start_in_test_mode

# The thumbnails, in two columns once the splitter right of the list is dragged.
at 205 34
xdotool click 1
show_folder_in_image_browser "$folder"
shot 1-thumbnails
# Row 1: the folder, blue.png; row 2: green.png, orange.png. Each item is 125 wide.
second_item="120x126+155+156"
third_item="120x126+24+296"
at 215 210
xdotool click 1
shot 2-second-selected
at 84 350
xdotool click 1
shot 3-third-selected
[ "$(changed_in "$output/2-second-selected.png" "$output/3-third-selected.png" "$second_item")" -gt 0 ] ||
    fail "the frame did not leave the first item clicked"
[ "$(changed_in "$output/2-second-selected.png" "$output/3-third-selected.png" "$third_item")" -gt 0 ] ||
    fail "the frame did not reach the second item clicked"
at 84 210
xdotool click --repeat 2 --delay 80 1
shot 4-folder-entered
[ "$(changed_in "$output/3-third-selected.png" "$output/4-folder-entered.png" "$second_item")" -gt 1000 ] ||
    fail "the double click on the folder did not open it"

# Windows > Style Sheet Editor.
at 427 10
xdotool click 1
sleep 0.5
shot 5-windows-menu
at 478 207
xdotool click 1
wait_for_window "^Style Sheet Editor\$"
editor="$window"
window="$main"
sleep 1
eval "$(xdotool getwindowgeometry --shell "$editor" | sed 's/^/EDITOR_/')"
editor_at() {
    xdotool mousemove "$((EDITOR_X + $1))" "$((EDITOR_Y + $2))"
}
editor_at 180 220
xdotool click 1
xdotool type --delay 15 "QWidget { background: #303060; }"
editor_at 401 23
xdotool click 1
shot 6-sheet-applied
blue="$(share_of "$output/6-sheet-applied.png" "#303060")"
awk -v share="$blue" 'BEGIN { exit !(share > 0.3) }' || fail "the sheet left the window as it was ($blue blue)"
editor_at 180 220
xdotool click 1
xdotool key ctrl+a Delete
editor_at 401 23
xdotool click 1
shot 7-sheet-removed
blue="$(share_of "$output/7-sheet-removed.png" "#303060")"
awk -v share="$blue" 'BEGIN { exit !(share < 0.01) }' || fail "an empty sheet left the window blue ($blue)"
editor_at 401 52
xdotool click 1
wait_until_gone "^Style Sheet Editor\$"

# Ctrl+P over the 3D view opens the performance window; Escape closes it.
xdotool windowfocus --sync "$main"
at 37 34
xdotool click 1
at 400 400
xdotool click 1
xdotool key ctrl+p
wait_for_window "^Performance\$"
performance="$window"
window="$main"
shot 8-performance
xdotool windowfocus --sync "$performance"
xdotool key Escape
wait_until_gone "^Performance\$"

# Help > System Information.
xdotool windowfocus --sync "$main"
at 539 10
xdotool click 1
sleep 0.5
at 608 327
xdotool click 1
wait_for_window "^System Information\$"
window="$main"
shot 9-system-information
quit_with_ctrl_q
echo "the frame moved, the sheet turned the window blue and back, and the diagnostic windows opened"

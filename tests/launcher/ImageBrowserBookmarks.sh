#!/usr/bin/env bash
# The image browser's bookmarks over two starts in a fresh home: the first start shows a
# folder, bookmarks it from the Bookmarks button's menu, shows a second folder, steps Back and
# quits with Ctrl+Q; the bookmark file then holds the folder shown last and the bookmark. The
# second start opens the browser on that folder with the bookmark in the menu. The screenshots
# stay in the output folder for a person to look at.
# Arguments: the program, a folder of pictures, the output folder. Needs an X display
# (xvfb-run), xdotool and ImageMagick.
set -euo pipefail
source "$(dirname "$0")/ProgramSteps.sh"
program="$1"
pictures="$2"
output="$3"
mkdir -p "$output"
new_user_home
cd "$home"
first="$home/first"
second="$home/second"
mkdir -p "$first" "$second"
cp "$pictures"/*.png "$first/"
cp "$(ls "$pictures"/*.png | head -1)" "$second/"

open_browser() {
    wait_for_window
    sleep 4
    xdotool windowsize --sync "$window" 1200 900
    sleep 1
    xdotool windowfocus --sync "$window"
    window_geometry
    at 205 34
    xdotool click 1
    sleep 1
}
shot_delay=1
show_folder() {
    at 175 118
    xdotool click 1
    xdotool key ctrl+a
    xdotool type --delay 20 "$1"
    xdotool key Return
    sleep 2
}

start_program -test -quiet
open_browser
show_folder "$first"
# The Bookmarks button's menu: Add Bookmark is its first entry.
at 520 118
xdotool click 1
shot 1-bookmarks-menu
xdotool key Down Return
sleep 0.5
show_folder "$second"
shot 2-second-folder
# Back, left of Forward in the tool row.
at 388 118
xdotool click 1
shot 3-back-to-the-first
quit_with_ctrl_q

file="$(ls "$home"/Documents/Kalvex/*/settings/ImageBrowser.txt)"
expected="$(printf '%s\n%s' "$first" "$first")"
[ "$(cat "$file")" = "$expected" ] || { echo "the bookmark file holds:"; cat "$file"; exit 1; }

start_program -test -quiet
open_browser
at 520 118
xdotool click 1
shot 4-second-start-menu
xdotool key Escape
shot 5-second-start
quit_with_ctrl_q
[ "$(head -1 "$file")" = "$first" ] || { echo "the second start showed another folder"; exit 1; }
echo "bookmarked $first and found it again at the next start"

#!/usr/bin/env bash
# The option dialogs of the commands as a new user meets them (a fresh home folder) on a cube:
# the option box of Mesh > "Add New Subdivision Level" opens "Subdivision Options", where
# "Smooth Positions" is unticked and OK closes it (opened again, the box stays unticked);
# Render > "Save Screen Image..." opens its size dialog, 1920 goes into the width (the height
# follows), "Use 2X Screen Size" and Cancel; File > "Import As Layer..." with a cleared
# tolerance shows its message and OK leaves the options open; a mesh whose two faces share two
# edges refuses Mesh > "Add New Subdivision Level" with the "Subdivision error" window, whose
# box draws the edges thick, and Escape closes it and takes the highlight away. The program
# starts without -test, whose runs answer every modal dialog themselves without showing it,
# so the first start's set-up dialog comes first and is accepted as it stands.
# The screenshots of every step stay in the output folder for a person to look at.
# Arguments: the program, the output folder. Needs an X display (xvfb-run), xdotool and
# ImageMagick.
set -euo pipefail
source "$(dirname "$0")/ProgramSteps.sh"
program="$1"
output="$2"
mkdir -p "$output"
rm -f "$output"/*.png
new_user_home
cd "$home"
{
    echo "v 0 0 0"; echo "v 1 0 0"; echo "v 1 1 0"; echo "v 0 1 0"
    echo "v 0 0 1"; echo "v 1 0 1"; echo "v 1 1 1"; echo "v 0 1 1"
    echo "f 1 4 3 2"; echo "f 5 6 7 8"; echo "f 1 2 6 5"; echo "f 2 3 7 6"; echo "f 3 4 8 7"; echo "f 4 1 5 8"
} >cube.obj
# Two quads that share the two edges at vertex 3.
{
    echo "v 0 0 0"; echo "v 1 0 0"; echo "v 1 1 0"; echo "v 0 1 0"; echo "v 2 2 0"
    echo "f 1 2 3 4"; echo "f 2 5 4 3"
} >folded.obj

start_program -quiet "$home/cube.obj"
# A first start asks for the data folder and the languages: the proposed ones are taken.
for _ in $(seq 1 120); do
    setup="$(xdotool search --all --onlyvisible --pid "$pid" --name '^Kalvex Setup$' 2>/dev/null | head -1 || true)"
    [ -n "$setup" ] && break
    kill -0 "$pid" 2>/dev/null || { echo "the program ended before its set-up dialog showed"; exit 1; }
    sleep 0.5
done
[ -n "$setup" ] || { echo "no set-up dialog on the first start"; exit 1; }
sleep 1
xdotool windowfocus --sync "$setup"
import -window "$setup" "$output/00-first-start-setup.png"
xdotool key Return
wait_for_window
sleep 4
xdotool windowfocus --sync "$window"
window_geometry
shot 01-start

# The visible window of the program whose title is the text; fails when none shows.
dialog() {
    local found=""
    for _ in $(seq 1 20); do
        found="$(xdotool search --all --onlyvisible --pid "$pid" --name "^$1\$" 2>/dev/null | head -1 || true)"
        [ -n "$found" ] && { echo "$found"; return 0; }
        sleep 0.25
    done
    echo "no window '$1'" >&2
    exit 1
}
# How many visible windows of the program carry the title.
count() {
    xdotool search --all --onlyvisible --pid "$pid" --name "^$1\$" 2>/dev/null | wc -l
}
# Clicks at a place in the dialog's own pixels.
click_in() {
    xdotool mousemove --window "$1" "$2" "$3"
    sleep 0.2
    xdotool click 1
    sleep 0.5
}
# The strongly red pixels of a picture in the output folder: the highlighted edges.
red() {
    convert "$output/$1.png" -fx '(r>0.8&&g<0.3&&b<0.3)?1:0' -format '%[fx:round(mean*w*h)]' info:
}
dialog_shot() {
    sleep 0.5
    import -window "$1" "$output/$2.png"
}
# Types the path into the file dialog of the title and opens it.
choose_file() {
    xdotool windowfocus --sync "$(dialog "$1")"
    xdotool key ctrl+a
    xdotool type --delay 20 "$2"
    xdotool key Return
}
# Opens the menu of the menu bar at x and clicks its entry at (x, y), window pixels.
menu() {
    at "$1" 10
    xdotool click 1
    sleep 0.8
    at "$2" "$3"
    sleep 0.3
    xdotool click 1
    sleep 1
}

# Mesh > the option box beside "Add New Subdivision Level".
menu 152 412 29
options="$(dialog 'Subdivision Options')"
dialog_shot "$options" 02-subdivision-options
click_in "$options" 14 17
dialog_shot "$options" 03-smooth-positions-unticked
click_in "$options" 40 110
[ "$(count 'Subdivision Options')" -eq 0 ] || { echo "OK left the subdivision options open"; exit 1; }
menu 152 412 29
options="$(dialog 'Subdivision Options')"
dialog_shot "$options" 04-subdivision-options-again
click_in "$options" 125 110
[ "$(count 'Subdivision Options')" -eq 0 ] || { echo "Cancel left the subdivision options open"; exit 1; }

# Render > "Save Screen Image...": 1920 typed into the width, then twice the screen size.
menu 365 430 31
size="$(dialog 'Save Screen Image')"
dialog_shot "$size" 05-screen-image-size
click_in "$size" 88 21
xdotool key ctrl+a BackSpace
xdotool type --delay 80 1920
dialog_shot "$size" 06-width-1920
click_in "$size" 94 159
dialog_shot "$size" 07-twice-the-screen
click_in "$size" 348 231
[ "$(count 'Save Screen Image')" -eq 0 ] || { echo "Cancel left the size dialog open"; exit 1; }

# File > "Import As Layer...": the cube again, with the tolerance cleared.
menu 20 86 188
choose_file 'Import file' "$home/cube.obj"
import_options="$(dialog 'Import Options')"
dialog_shot "$import_options" 08-import-options
click_in "$import_options" 40 91
xdotool key ctrl+a BackSpace
click_in "$import_options" 58 152
sleep 0.5
shot 09-tolerance-refused
[ "$(count 'Import Options')" -eq 2 ] || { echo "no message about the tolerance"; exit 1; }
xdotool key Return
sleep 0.8
[ "$(count 'Import Options')" -eq 1 ] || { echo "the import options did not stay open alone"; exit 1; }
dialog_shot "$import_options" 10-import-options-still-open
click_in "$import_options" 140 152
[ "$(count 'Import Options')" -eq 0 ] || { echo "Cancel left the import options open"; exit 1; }

# File > "Open..." the folded pair, without saving the cube.
menu 20 55 52
choose_file 'Open file' "$home/folded.obj"
sleep 2
if [ "$(count 'Load Scene')" -gt 0 ]; then
    xdotool windowfocus --sync "$(dialog 'Load Scene')"
    xdotool key alt+d
    sleep 2
fi
shot 11-folded-pair

# Mesh > "Add New Subdivision Level": refused with the report.
menu 152 230 29
report="$(dialog 'Subdivision error')"
# Below the folded pair, so that the view shows its edges.
xdotool windowmove "$report" "$((X + WIDTH / 2 - 100))" "$((Y + HEIGHT - 330))"
sleep 0.8
shot 12-subdivision-error
click_in "$report" 210 136
sleep 1
shot 13-edges-highlighted
dialog_shot "$report" 14-report-box-ticked
[ "$(red 11-folded-pair)" -eq 0 ] || { echo "red edges before the highlight"; exit 1; }
# The report's own picture is red as well: only what the box added counts.
highlighted="$(($(red 13-edges-highlighted) - $(red 12-subdivision-error)))"
echo "$highlighted red pixels more with the highlight"
[ "$highlighted" -gt 300 ] || { echo "the highlight drew no thick edges"; exit 1; }
xdotool windowfocus --sync "$report"
xdotool key Escape
sleep 1
[ "$(count 'Subdivision error')" -eq 0 ] || { echo "Escape left the report open"; exit 1; }
shot 15-report-closed
[ "$(red 15-report-closed)" -eq 0 ] || { echo "the highlight stayed after the report closed"; exit 1; }

xdotool windowfocus --sync "$window"
sleep 0.5
xdotool key ctrl+q
sleep 2
if [ "$(count 'Exit')" -gt 0 ]; then
    xdotool windowfocus --sync "$(dialog 'Exit')"
    xdotool key alt+d
fi
expect_clean_end
echo "subdivision options, screen image size, import options and the subdivision report as a user meets them"

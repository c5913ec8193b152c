#!/usr/bin/env bash
# Tried as a new user would (a fresh home folder): a cube with texture coordinates opened with
# `-test -quiet cube.obj`. A click on the "UV View" tab shows the grid and the cube's layout
# in cyan; a click on "3D View" shows the cube again. Windows > Preferences opens the
# preferences window at 445 × 540, which OK closes. Then, started without the test switch (whose
# runs answer every modal question with Cancel) and past the first-start setup, Create >
# Selection Set... asks for a name with "Set1" ready; Return takes it. The grabs of each step
# stay in the output folder for a person to look at.
# Arguments: the program, the output folder. Needs an X display (xvfb-run) with no window
# manager, xdotool and ImageMagick. Places are those of the program's 800 × 600 window.
set -euo pipefail
source "$(dirname "$0")/ProgramSteps.sh"
program="$1"
output="$2"
mkdir -p "$output"
rm -f "$output"/*.png
new_user_home
cd "$home"

write_uv_cube

shot() { import -window root -crop 800x600+0+0 +repage "$output/$1.png"; }
click() { xdotool mousemove --sync "$1" "$2" click 1; }
# Pixels of the view area (below the tabs, left of the panels) within 12 % of the colour.
pixels_of() {
    convert "$output/$1.png" -crop 515x285+2+48 +repage -fuzz 12% -fill black +opaque "$2" -fill white -opaque "$2" \
        -colorspace gray -format '%[fx:round(mean*w*h)]' info:
}
# Waits up to 20 s for a visible window of the program titled by the pattern; sets found.
await_dialog() {
    found=""
    for _ in $(seq 1 40); do
        found="$(xdotool search --all --onlyvisible --pid "$pid" --name "$1" 2>/dev/null | head -1 || true)"
        [ -n "$found" ] && return 0
        sleep 0.5
    done
    echo "no window titled '$1'"
    exit 1
}
# Waits up to 20 s for a visible window of the program other than the main window; sets found.
await_other() {
    found=""
    for _ in $(seq 1 40); do
        found="$(xdotool search --all --onlyvisible --pid "$pid" --name '.' 2>/dev/null | grep -v -x "$window" | tail -1 || true)"
        [ -n "$found" ] && return 0
        sleep 0.5
    done
    echo "no window besides the main window"
    exit 1
}
# Waits up to 20 s for the window to be hidden or gone; the name says in a failure which.
await_gone() {
    for _ in $(seq 1 40); do
        xdotool search --all --onlyvisible --pid "$pid" --name '.' 2>/dev/null | grep -q -x "$1" || return 0
        sleep 0.5
    done
    echo "the $2 is still shown"
    exit 1
}

start_program -test -quiet cube.obj
wait_for_window '^Kalvex x64'
# Let the first frames of the 3D view paint (slowly on a loaded machine).
sleep 5
shot 01-start

click 110 34
sleep 3
shot 02-uv-view
cyan="$(pixels_of 02-uv-view 'rgb(128,255,255)')"
grid="$(pixels_of 02-uv-view 'rgb(206,206,206)')"
echo "UV view: $cyan cyan pixels, $grid grid pixels"
[ "$cyan" -gt 300 ] || { echo "the UV view shows no cyan layout"; exit 1; }
[ "$grid" -gt 300 ] || { echo "the UV view shows no grid"; exit 1; }

click 37 34
sleep 3
shot 03-3d-view
cyan="$(pixels_of 03-3d-view 'rgb(128,255,255)')"
echo "3D view: $cyan cyan pixels"
[ "$cyan" -lt 20 ] || { echo "the 3D view still shows the UV layout"; exit 1; }

# Windows, then its eighth entry, Preferences.
click 428 9
sleep 1
shot 04-windows-menu
click 459 184
await_dialog '^Preferences$'
preferences="$found"
sleep 2
shot 05-preferences
size="$(xdotool getwindowgeometry "$preferences" | sed -n 's/.*Geometry: //p')"
echo "preferences window: $size"
[ "$size" = 445x540 ] || { echo "the preferences window is $size, not 445x540"; exit 1; }
# OK at the right end of the window's last row.
xdotool mousemove --sync --window "$preferences" 396 516 click 1
await_gone "$preferences" 'preferences window'
shot 06-preferences-closed
quit_with_ctrl_q

# Without the test switch. A first-start setup that comes first is taken with OK (Return).
start_program -quiet cube.obj
for _ in $(seq 1 120); do
    setup="$(xdotool search --all --onlyvisible --pid "$pid" --name '^Kalvex Setup$' 2>/dev/null | head -1 || true)"
    if [ -n "$setup" ]; then
        xdotool windowfocus --sync "$setup" 2>/dev/null || true
        sleep 1
        shot 07-setup
        xdotool key Return
        await_gone "$setup" 'setup dialog'
        break
    fi
    xdotool search --all --onlyvisible --pid "$pid" --name '^Kalvex x64$' >/dev/null 2>&1 && break
    sleep 0.5
done
wait_for_window '^Kalvex x64'
sleep 5
click 100 9
sleep 1
click 150 140
await_other
prompt="$found"
sleep 1
shot 08-selection-set-prompt
xdotool windowfocus --sync "$prompt" 2>/dev/null || true
xdotool key Return
await_gone "$prompt" 'name prompt'
# The object list, scrolled to its end, shows the new set.
click 637 37
sleep 1
xdotool mousemove --sync 650 170
for _ in $(seq 1 10); do xdotool click 5; sleep 0.1; done
sleep 1
shot 09-object-list
# The new set makes the scene unsaved: quitting would ask about it. The test's end stops the
# program.
echo "UV view, preferences and selection set prompt passed"

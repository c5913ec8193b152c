#!/usr/bin/env bash
# Starts the program on two tori, "Left" and "Right", as a new user would, opens Windows >
# Object List, hides the left torus with the eye button of its row (the 3D view changes) and
# shows it again (the view is as before), selects the right torus by its row, and picks "All"
# in the list's filter menu (the transformation rows appear, so the list changes). A picture
# of the screen after each step stays in the output folder.
# Arguments: the program, the main-window test program (it saves the scene), the output
# folder. Needs an X display (xvfb-run), xdotool and ImageMagick.
set -euo pipefail
source "$(dirname "$0")/ProgramSteps.sh"
program="$1"
writer="$2"
output="$3"
mkdir -p "$output"
new_user_home
cd "$home"

save_scene KALVEX_TWO_OBJECT_SCENE LauncherScene.SavesTwoObjects two.kvx

start_program two.kvx -test -quiet >"$output/console.txt" 2>&1
wait_for_window '^Kalvex x64'
sleep 6
xdotool windowmove --sync "$window" 0 0
sleep 1

shot() {
    import -window root "$output/$1.png"
}
# Pixels that differ between two pictures, in the area given as WxH+X+Y.
differ() {
    compare -metric AE -extract "$3" "$output/$1.png" "$output/$2.png" null: 2>&1 | cut -d' ' -f1 || true
}
# The 3D view: the left part of the main window below its menu bar.
view_area="500x280+4+50"
shot 01-start

# Windows > Object List, found by its title.
xdotool mousemove --window "$window" 427 9 click 1
sleep 1.5
shot 02-windows-menu
xdotool mousemove --window "$window" 456 140 click 1
list=""
for _ in $(seq 1 20); do
    list="$(xdotool search --all --pid "$pid" --name '^Object List$' 2>/dev/null | head -1 || true)"
    [ -n "$list" ] && break
    sleep 0.5
done
[ -n "$list" ] || { echo "Windows > Object List opened no window"; exit 1; }
# Beside the main window, so that the 3D view stays in sight.
xdotool windowmove --sync "$list" 820 60
sleep 1.5
shot 03-object-list
list_area="300x400+820+60"

# The eye button of the row "Left" (the eighth row below the scene row).
xdotool mousemove --window "$list" 17 201 click 1
sleep 1.5
shot 04-left-hidden
changed="$(differ 03-object-list 04-left-hidden "$view_area")"
echo "hiding the left torus changed $changed pixels of the view"
[ "$changed" != "0" ] || { echo "the eye button did not hide the torus"; exit 1; }

xdotool mousemove --window "$list" 17 201 click 1
sleep 1.5
shot 05-left-shown
back="$(differ 03-object-list 05-left-shown "$view_area")"
echo "showing it again left $back pixels of the view changed"
[ "$back" = "0" ] || { echo "the eye button did not show the torus again"; exit 1; }

# The row "Right" selected by its name.
xdotool mousemove --window "$list" 110 221 click 1
sleep 1.5
shot 06-right-selected
changed="$(differ 05-left-shown 06-right-selected "$list_area")"
[ "$changed" != "0" ] || { echo "the row was not selected"; exit 1; }

# The filter menu of the menu button at the top left; "All" is its first entry.
xdotool mousemove --window "$list" 14 13 click 1
sleep 1.5
shot 07-filter-menu
xdotool mousemove --window "$list" 58 24 click 1
sleep 1.5
shot 08-all
changed="$(differ 06-right-selected 08-all "$list_area")"
echo "\"All\" changed $changed pixels of the list"
[ "$changed" != "0" ] || { echo "\"All\" did not change the list"; exit 1; }

quit_with_ctrl_q
echo "hid and showed a torus, selected a row and showed every class"

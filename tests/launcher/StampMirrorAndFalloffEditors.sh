#!/usr/bin/env bash
# The stamp, mirror and falloff editors of the "Properties" tab as a new user works them, with
# the spider model open and the Sculpt tool's attributes shown: a stamp chosen in its tray, the
# stamp group unticked and ticked again, the stamp turned and flipped, "Randomize" ticked and a
# jitter slider dragged; the mirror list opened, "Z" highlighted (its plane shows in the 3D view)
# and the list closed with Escape (the plane goes), the help messages switched on in the
# preferences and "X" chosen (the heads-up message shows); the "Falloff" group opened, "Snap"
# switched off and on, a curve point dragged and the curve stored into the "Falloff" tray
# through "Store To". The screenshots of every step stay in the output folder for a person to
# look at.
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
main="$window"
sleep 3
xdotool windowsize --sync "$main" 1270 1000
sleep 2
xdotool windowfocus --sync "$main"
window_geometry

fail() {
    echo "$1"
    exit 1
}
click() { at "$1" "$2"; sleep 0.2; xdotool click 1; sleep 0.4; }
# Drags with the left button from the first place to the second in six steps.
drag() {
    at "$1" "$2"
    sleep 0.3
    xdotool mousedown 1
    for step in 1 2 3 4 5 6; do
        at "$(($1 + ($3 - $1) * step / 6))" "$(($2 + ($4 - $2) * step / 6))"
        sleep 0.1
    done
    sleep 0.2
    xdotool mouseup 1
    sleep 0.3
}
# Fails unless the crop differs between the two steps' pictures.
expect_changed() {
    [ "$(changed_in "$output/$1.png" "$output/$2.png" "$3")" -gt 0 ] || fail "$4"
}
# The pointer is parked over the 3D view's floor before each picture, off every control.
park() { at 600 700; }

# The splitters: the properties tab made tall, the right panels wide.
drag 1136 626 1136 150
drag 997 433 850 433
park
shot 1-sculpt-attributes

preview="76x76+881+384"
click 732 900
park
shot 2-stamp-chosen
expect_changed 1-sculpt-attributes 2-stamp-chosen "$preview" "choosing a stamp showed no preview"
click 876 341
park
shot 3-stamp-group-off
expect_changed 2-stamp-chosen 3-stamp-group-off 16x16+868+333 "the stamp group was not unticked"
click 876 341
park
shot 4-stamp-group-on
click 917 373
park
shot 5-stamp-turned
expect_changed 4-stamp-group-on 5-stamp-turned "$preview" "the preview did not turn"
click 933 373
park
shot 6-stamp-flipped
expect_changed 5-stamp-turned 6-stamp-flipped 18x20+924+363 "the flip button is not down"
expect_changed 5-stamp-turned 6-stamp-flipped "$preview" "the preview was not flipped"
click 970 370
park
shot 7-randomize-on
drag 973 413 973 385
park
shot 8-jitter-dragged
expect_changed 7-randomize-on 8-jitter-dragged 20x66+963+378 "the rotation jitter slider did not move"

# The mirror list: "Z" highlighted shows its plane, Escape takes it away.
view="800x740+10+60"
click 1147 264
shot 9-mirror-list
at 1100 320
sleep 0.2
at 1100 332
shot 10-z-highlighted
expect_changed 8-jitter-dragged 10-z-highlighted "$view" "highlighting Z showed no plane"
xdotool key Escape
park
shot 11-list-closed
[ "$(changed_in "$output/8-jitter-dragged.png" "$output/11-list-closed.png" "$view")" -lt 200 ] ||
    fail "the plane stayed after the list was closed"

# Windows > Preferences, "Heads-Up Display", "Show Help Messages", OK.
click 427 9
click 460 184
wait_for_window "^Preferences\$"
eval "$(xdotool getwindowgeometry --shell "$window" | sed 's/^/PREFERENCES_/')"
window="$main"
preferences_at() { xdotool mousemove "$((PREFERENCES_X + $1))" "$((PREFERENCES_Y + $2))"; sleep 0.2; xdotool click 1; sleep 0.5; }
preferences_at 19 293
preferences_at 226 477
shot 12-help-messages-on
preferences_at 397 516

park
shot 13-before-x
click 1147 264
at 1100 280
sleep 0.2
at 1100 288
sleep 0.2
xdotool click 1
park
shot 14-x-chosen
expect_changed 13-before-x 14-x-chosen 200x50+700+418 "choosing X showed no heads-up message"

# The "Falloff" group, opened and scrolled to; the "Falloff" tray shown.
at 900 700
for _ in $(seq 1 30); do xdotool click 5; sleep 0.03; done
click 873 818
at 900 600
for _ in $(seq 1 30); do xdotool click 5; sleep 0.03; done
click 796 864
park
shot 15-falloff-curve
click 875 580
park
shot 16-snap-off
expect_changed 15-falloff-curve 16-snap-off 20x20+866+570 "Snap was not switched off"
click 875 580
drag 934 599 905 650
park
shot 17-point-dragged
expect_changed 15-falloff-curve 17-point-dragged 132x132+868+598 "the curve point did not move"
click 966 580
shot 18-store-to-menu
at 1005 760
sleep 0.2
at 1012 766
sleep 0.2
xdotool click 1
park
shot 19-curve-stored
expect_changed 17-point-dragged 19-curve-stored 600x90+640+880 "the Falloff tray got no new curve"

quit_with_ctrl_q
echo "worked the stamp, mirror and falloff editors: stamp turned and flipped, jitter, mirror plane and message, curve stored"

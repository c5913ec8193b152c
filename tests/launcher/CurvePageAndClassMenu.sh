#!/usr/bin/env bash
# The curve page and a class menu as a new user meets them in test mode, with a model loaded
# from the command line: Curves > New Curve, four clicks in the 3D view and Return make a
# curve; Curves > Duplicate Curve shows the copy's page in the properties panel, where "4" is
# picked in the degree box; Maps > Extract Texture Maps > New Operation... makes an operation
# and opens its window. The screenshots of every step stay in the output folder for a person
# to look at.
# Arguments: the program, the model (an OBJ file), the output folder. Needs an X display
# (xvfb-run), xdotool and ImageMagick.
set -euo pipefail
source "$(dirname "$0")/ProgramSteps.sh"
program="$1"
model="$2"
output="$3"
home_with_model

fail() {
    echo "$1"
    exit 1
}

start_in_test_mode model.obj

# Curves > New Curve, four points, Return.
at 203 9
xdotool click 1
sleep 0.5
at 240 30
xdotool click 1
sleep 0.5
for point in "200 400" "350 250" "500 420" "650 260"; do
    at ${point}
    xdotool click 1
    sleep 0.3
done
xdotool key Return
shot 1-curve

# Curves > Duplicate Curve: the properties panel shows the copy's page, degree 2.
at 203 9
xdotool click 1
sleep 0.5
at 255 118
xdotool click 1
shot 2-curve-page
# The degree box: open it and pick "4", two entries below "2".
page="220x40+1000+601"
at 1076 620
xdotool click 1
sleep 0.7
shot 3-degree-list
xdotool key Down Down Return
shot 4-degree-4
[ "$(changed_in "$output/2-curve-page.png" "$output/4-degree-4.png" "$page")" -gt 0 ] ||
    fail "the degree box still shows the degree it had"

# Maps > Extract Texture Maps > New Operation...
at 313 9
xdotool click 1
sleep 0.5
at 385 30
sleep 1
at 560 30
sleep 0.3
at 560 31
xdotool click 1
wait_for_window "^Extract Texture Maps\$"
window="$main"
shot 5-new-operation

window="$main"
quit_with_ctrl_q

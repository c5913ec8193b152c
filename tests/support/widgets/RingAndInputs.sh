#!/usr/bin/env bash
# A person's try of the colour ring and the numeric inputs, relayed as the colour picker relays
# them: a drag around the ring from east to north and on into the square, then 128 typed into
# the green row of the 0..255 inputs. The printed signals must show the ring's hue going from
# 0 to 90 with the HSV hue box following, and the typed green reaching the others; the window's
# picture stays in the output folder to be looked at.
# Arguments: ColourWidgetShow, the output folder. Needs an X display, xdotool and ImageMagick.
set -euo pipefail
show="$1"
output="$2"
mkdir -p "$output"
source "$(dirname "$0")/ShowSteps.sh"
start_show RingAndInputs
read -r rx ry rw rh < <(place Ring)
read -r gx gy gw gh < <(place IntGreenSpinBox)

# The ring's middle and the middle of its band (thickness: a tenth of the smaller side + 2).
e=$((rw < rh ? rw : rh))
cx=$((rx + rw / 2))
cy=$((ry + rh / 2))
band=$((e / 2 - (e / 10 + 2) / 2))
xdotool mousemove --window "$window" $((cx + band)) "$cy" mousedown 1
sleep 0.2
# A quarter turn, counter-clockwise on screen, in steps.
for angle in 10 20 30 40 50 60 70 80 90; do
    read -r dx dy < <(python3 -c "import math; a=math.radians($angle); print(round($band*math.cos(a)), round($band*math.sin(a)))")
    xdotool mousemove --window "$window" $((cx + dx)) $((cy - dy))
    sleep 0.05
done
xdotool mousemove --window "$window" "$cx" "$cy"
sleep 0.1
xdotool mouseup 1
sleep 0.3
xdotool mousemove --window "$window" $((gx + gw / 2)) $((gy + gh / 2)) click --repeat 3 1
sleep 0.2
xdotool key ctrl+a
xdotool type --delay 50 "128"
xdotool key Return
sleep 0.5
import -window "$window" "$output/RingAndInputs.png"

cat "$log"
hues="$(sed -n 's/^Ring interactiveEdit hue \([0-9]*\) .*/\1/p' "$log")"
first="$(echo "$hues" | head -1)"
[ -n "$first" ] || { echo "the drag on the ring sent no edits"; exit 1; }
{ [ "$first" -le 10 ] || [ "$first" -ge 350 ]; } || { echo "the drag started at hue $first, not about 0"; exit 1; }
echo "$hues" | awk '$1 >= 80 && $1 <= 100 { found = 1 } END { exit !found }' ||
    { echo "the drag never reached hue 90"; exit 1; }
# The HSV hue box follows every edit of the ring.
grep '^Ring interactiveEdit' "$log" | awk '{ if ($4 != $NF) bad = 1 } END { exit bad }' ||
    { echo "the HSV hue box did not follow the ring"; exit 1; }
[ "$(grep -c '^Ring colorChanged' "$log")" -ge 1 ] || { echo "the release settled no colour"; exit 1; }
grep -q '^RGB colorChanged .* rgb [0-9]* 128 [0-9]* |' "$log" ||
    { echo "the typed green was not reported"; exit 1; }
echo "ring and inputs answered as expected"

#!/usr/bin/env bash
# A person's try of the value groups: a click in the middle of the colour slider, "0.75" and
# Return typed into the floating-point spin box, then Tab away. The signals the program prints
# are checked; the window's picture stays in the output folder to be looked at (the marker where
# clicked, the gradients, 0.750 shown).
# Arguments: ColourWidgetShow, the output folder. Needs an X display, xdotool and ImageMagick.
set -euo pipefail
show="$1"
output="$2"
mkdir -p "$output"
source "$(dirname "$0")/ShowSteps.sh"
start_show ValueGroups
read -r sx sy sw sh < <(place ColorSlider)
read -r fx fy fw fh < <(place FloatSpinBox)

xdotool mousemove --window "$window" $((sx + sw / 2)) $((sy + sh / 2)) click 1
sleep 0.3
xdotool mousemove --window "$window" $((fx + fw / 2)) $((fy + fh / 2)) click --repeat 3 1
sleep 0.3
xdotool key ctrl+a
xdotool type --delay 50 "0.75"
xdotool key Return
sleep 0.2
xdotool key Tab
sleep 0.5
import -window "$window" "$output/ValueGroups.png"

cat "$log"
clicked="$(sed -n 's/^ColorSlider valueChanged //p' "$log" | head -1)"
[ -n "$clicked" ] || { echo "the click on the slider changed nothing"; exit 1; }
[ "$clicked" -ge 120 ] && [ "$clicked" -le 136 ] || { echo "the click set $clicked, not about 128"; exit 1; }
[ "$(grep -c '^ColorSlider valueChanged' "$log")" = 1 ] || { echo "the click paged instead of setting"; exit 1; }
# Return ends the edit, and so does leaving the box.
[ "$(grep -c '^FloatGroup valueChanged 0.75$' "$log")" = 2 ] || { echo "the typed value was not reported on Return and on leaving"; exit 1; }
echo "value groups answered as expected"

#!/usr/bin/env bash
# A person's try of the palette window: forty swatches; a fling of the strip to the left, then
# a drag past its start that is let go (it eases back); a click on the first swatch (red frame)
# and "delete" (one swatch fewer). The printed counts are checked; the pictures during the
# fling, after the ease back and after the delete stay in the output folder to be looked at.
# Arguments: ColourWidgetShow, the output folder. Needs an X display, xdotool and ImageMagick.
set -euo pipefail
show="$1"
output="$2"
mkdir -p "$output"
source "$(dirname "$0")/ShowSteps.sh"
start_show SwatchPalette
read -r sx sy sw sh < <(place Strip)
read -r dx dy dw dh < <(place Delete)
read -r fx fy fw fh < <(place Swatch0)
import -window "$window" "$output/SwatchPaletteStart.png"

# A quick drag to the left and let go: the strip flings on.
y=$((sy + sh / 2))
xdotool mousemove --window "$window" $((sx + sw * 8 / 10)) "$y" mousedown 1
for step in 7 6 5 4 3; do
    xdotool mousemove --window "$window" $((sx + sw * step / 10)) "$y"
    sleep 0.02
done
xdotool mouseup 1
sleep 0.3
import -window "$window" "$output/SwatchPaletteFling.png"
sleep 2.5

# Back to the start with the scroll bar's home, then a drag to the right past the start.
xdotool mousemove --window "$window" $((sx + 20)) "$y" mousedown 1
for step in 1 2 3 4 5 6; do
    xdotool mousemove --window "$window" $((sx + 20 + step * 60)) "$y"
    sleep 0.1
done
import -window "$window" "$output/SwatchPalettePulled.png"
xdotool mouseup 1
sleep 1.5
import -window "$window" "$output/SwatchPaletteEasedBack.png"

# The first swatch chosen and deleted.
read -r fx fy fw fh < <(place Swatch0)
xdotool mousemove --window "$window" $((fx + 22)) $((fy + 22)) click 1
sleep 0.5
import -window "$window" "$output/SwatchPaletteSelected.png"
xdotool mousemove --window "$window" $((dx + dw / 2)) $((dy + dh / 2)) click 1
sleep 0.5
import -window "$window" "$output/SwatchPaletteDeleted.png"
grep -q '^Swatch clicked, 40 swatches$' "$log" || { echo "no swatch click was seen"; cat "$log"; exit 1; }
grep -q '^Swatches 39$' "$log" || { echo "delete did not remove one swatch"; cat "$log"; exit 1; }
echo "flung, eased back, selected and deleted a swatch"

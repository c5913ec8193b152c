#!/usr/bin/env bash
# A person's try of the blend widget, the swatch and the picture page: a picture loaded through
# "Load..." and the file dialog, a held left button moved on it (the magnifier), a drag across
# the blend area, then a middle click on the black top-left blend corner and a click with the grab on
# the red square. The signals and corners the program prints are checked; the window's pictures
# stay in the output folder to be looked at (Magnifier.png while picking, GrabBlendImage.png at
# the end with the red corner).
# Arguments: ColourWidgetShow, the output folder. Needs an X display, xdotool and ImageMagick.
set -euo pipefail
show="$1"
output="$2"
mkdir -p "$output"
picture="$output/fixture.png"
convert -size 120x60 gradient:blue-yellow "$picture"
source "$(dirname "$0")/ShowSteps.sh"
start_show GrabBlendImage
read -r bx by bw bh < <(place BlendWidget)
read -r px py pw ph < <(place Picture)
read -r lx ly lw lh < <(place Load)
read -r rx ry rw rh < <(place RedSquare)

# Load the picture: the dialog opens with the file name field focused.
xdotool mousemove --window "$window" $((lx + lw / 2)) $((ly + lh / 2)) click 1
# Wait (bounded) for the chooser to show, and after Return for it to close.
dialog=""
for _ in $(seq 1 100); do
    dialog="$(xdotool search --name '^Load Image$' 2>/dev/null | head -1 || true)"
    [ -n "$dialog" ] && break
    sleep 0.1
done
[ -n "$dialog" ] || { echo "the file chooser did not show"; exit 1; }
sleep 0.5
# Typed keys go to the focused window: make sure it is the chooser.
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
xdotool type --delay 20 "$picture"
xdotool key Return
closed=""
for _ in $(seq 1 100); do
    xdotool search --name '^Load Image$' >/dev/null 2>&1 || { closed=yes; break; }
    sleep 0.1
done
[ -n "$closed" ] || { echo "the file chooser did not take the typed picture"; exit 1; }
for _ in $(seq 1 20); do
    grep -q '^Picture loaded$' "$log" && break
    sleep 0.1
done
grep -q '^Picture loaded$' "$log" || { echo "the chosen picture was not loaded"; exit 1; }

# The fine pick: hold the left button on the picture and move.
xdotool mousemove --window "$window" $((px + pw / 5)) $((py + ph / 5)) mousedown 1
sleep 0.3
for _ in 1 2 3 4 5 6; do xdotool mousemove_relative -- 3 1; sleep 0.05; done
sleep 0.3
import -window "$window" "$output/Magnifier.png"
xdotool mouseup 1
sleep 0.3

# A drag across the blend area, left to right along its middle.
xdotool mousemove --window "$window" $((bx + 30)) $((by + bh / 2)) mousedown 1
for step in 1 2 3 4 5 6; do
    xdotool mousemove --window "$window" $((bx + 30 + step * (bw - 60) / 6)) $((by + bh / 2))
    sleep 0.05
done
xdotool mouseup 1
sleep 0.3

# The grab: a middle click on the top-left corner, then a click on the red square.
xdotool mousemove --window "$window" $((bx + 8)) $((by + 8)) click 2
sleep 1
xdotool mousemove --window "$window" $((rx + rw / 2)) $((ry + rh / 2))
sleep 0.3
xdotool click 1
sleep 0.8
xdotool mousemove --window "$window" 5 5
sleep 0.3
import -window "$window" "$output/GrabBlendImage.png"

cat "$log"
grep -q '^Image interactiveEdit ' "$log" || { echo "the held button on the picture picked nothing"; exit 1; }
grep -q '^Image colorChanged ' "$log" || { echo "the release on the picture reported nothing"; exit 1; }
[ "$(grep -c '^Blend interactiveEdit ' "$log")" -ge 3 ] || { echo "the drag on the blend area picked too little"; exit 1; }
grep -q '^Blend colorChanged ' "$log" || { echo "the release on the blend area reported nothing"; exit 1; }
[ "$(sed -n 's/^Blend corner 1 //p' "$log" | head -1)" = "0 0 0 1" ] || { echo "the top-left corner did not start black"; exit 1; }
[ "$(sed -n 's/^Blend corner 1 //p' "$log" | tail -1)" = "1 0 0 1" ] || { echo "the grabbed corner is not red"; exit 1; }
echo "grab colour 1 0 0 1; blend, swatch and picture answered as expected"

#!/usr/bin/env bash
# A person's try of the palette section: a click on a grey cell, a right click that stores the
# program's red into the first cell, arrow keys and Space, the section's header clicked to
# collapse and expand it, then "Save..." with a file name typed into the file chooser. The
# printed signals and the saved file are checked; the window's pictures before and after stay in
# the output folder to be looked at (PalettesBefore.png, PalettesAfter.png).
# Arguments: ColourWidgetShow, the output folder. Needs an X display, xdotool and ImageMagick.
set -euo pipefail
show="$1"
output="$2"
mkdir -p "$output"
saved="$output/saved.pal"
rm -f "$saved"
source "$(dirname "$0")/ShowSteps.sh"
start_show Palettes
read -r wx wy ww wh < <(place Well)
read -r hx hy hw hh < <(place Header)
read -r sx sy sw sh < <(place Save)
cell=$((ww / 16))
import -window "$window" "$output/PalettesBefore.png"

# Row 0, column 5: the grey 5/64.
xdotool mousemove --window "$window" $((wx + 5 * cell + cell / 2)) $((wy + cell / 2)) click 1
sleep 0.3
# The first cell gets the program's red.
xdotool mousemove --window "$window" $((wx + cell / 2)) $((wy + cell / 2)) click 3
sleep 0.3
# From the first cell: right, down, Space selects row 1, column 1 (grey 17/64).
xdotool key Right Down space
sleep 0.3
# Collapse and expand the section.
xdotool mousemove --window "$window" $((hx + hw / 2)) $((hy + hh / 2)) click 1
sleep 0.4
xdotool mousemove --window "$window" $((hx + hw / 2)) $((hy + hh / 2)) click 1
sleep 0.4
import -window "$window" "$output/PalettesAfter.png"

# Save the palette through the chooser.
read -r sx sy sw sh < <(place Save)
xdotool mousemove --window "$window" $((sx + sw / 2)) $((sy + sh / 2)) click 1
dialog=""
for _ in $(seq 1 100); do
    dialog="$(xdotool search --name '^Save Palette$' 2>/dev/null | head -1 || true)"
    [ -n "$dialog" ] && break
    sleep 0.1
done
[ -n "$dialog" ] || { echo "the file chooser did not show"; exit 1; }
sleep 0.5
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
xdotool type --delay 20 "$saved"
xdotool key Return
for _ in $(seq 1 50); do
    [ -s "$saved" ] && break
    sleep 0.1
done

cat "$log"
grep -q '^Palette colorChanged 0.078125 0.078125 0.078125 1$' "$log" || { echo "the grey cell did not report its colour"; exit 1; }
grep -q '^Palette colorChanged 0.265625 0.265625 0.265625 1$' "$log" || { echo "Space did not select the cell the arrows reached"; exit 1; }
grep -q '^Section collapsed$' "$log" && grep -q '^Section expanded$' "$log" || { echo "the header did not collapse and expand"; exit 1; }
[ -s "$saved" ] || { echo "the palette was not saved"; exit 1; }
[ "$(sed -n 4p "$saved")" = "0 1 0 0 1" ] || { echo "the saved first entry is not the stored red"; exit 1; }
[ "$(wc -l < "$saved")" -eq 259 ] || { echo "the saved file does not hold 256 entries"; exit 1; }
echo "palette section answered as expected; the saved first entry is red"

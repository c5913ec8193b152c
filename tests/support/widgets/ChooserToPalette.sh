#!/usr/bin/env bash
# A person's try of the chooser with its palette: "Add to Palette" in the classic chooser with
# the name "Moss" puts a shown swatch into the palette window; "save" writes it through the file
# dialog (the name typed without ".xml", which the palette adds); the swatch chosen and
# deleted; "load" reads the file back through the file dialog and shows Moss again. The
# palette's pictures after the addition and after the load stay in the output folder to be
# looked at (PaletteAdded.png, PaletteLoaded.png).
# Arguments: ColourWidgetShow, the output folder. Needs an X display, xdotool and ImageMagick.
set -euo pipefail
show="$1"
output="$2"
mkdir -p "$output"
rm -f "$output/moss.xml"
source "$(dirname "$0")/ShowSteps.sh"
start_show ChooserToPalette '^Color Chooser$'
chooser="$window"
palette="$(xdotool search --name '^ColourWidgetShow ChooserToPalette$' | head -1)"
[ -n "$palette" ] || { echo "no palette window"; exit 1; }
read -r ax ay aw ah < <(place Add)
read -r lx ly lw lh < <(place load)
read -r vx vy vw vh < <(place save)
read -r dx dy dw dh < <(place delete)

# The palette's latest line, which must read as expected within a few seconds.
latest() { grep '^Palette swatches' "$log" | tail -1; }
await_palette() {
    for _ in $(seq 1 50); do
        [ "$(latest)" = "$1" ] && return 0
        sleep 0.1
    done
    echo "the palette does not show \"$1\" but \"$(latest)\""; cat "$log"; exit 1
}
# Waits for a window of the title and types a line into it.
answer_window() {
    local found=""
    for _ in $(seq 1 100); do
        found="$(xdotool search --name "$1" 2>/dev/null | head -1 || true)"
        [ -n "$found" ] && break
        sleep 0.1
    done
    [ -n "$found" ] || { echo "no window \"$1\""; exit 1; }
    sleep 0.5
    xdotool windowactivate --sync "$found" 2>/dev/null || xdotool windowfocus --sync "$found" 2>/dev/null || true
    xdotool type --delay 30 "$2"
    xdotool key Return
}

await_palette "Palette swatches 0 names  visible 0"
xdotool mousemove --window "$chooser" $((ax + aw / 2)) $((ay + ah / 2)) click 1
answer_window '^Add To Palette$' Moss
await_palette "Palette swatches 1 names Moss visible 1"
sleep 0.3
import -window "$palette" "$output/PaletteAdded.png"

xdotool mousemove --window "$palette" $((vx + vw / 2)) $((vy + vh / 2)) click 1
answer_window '^Save Swatches File$' "$output/moss"
for _ in $(seq 1 50); do
    [ -s "$output/moss.xml" ] && break
    sleep 0.1
done
grep -q '<Name>Moss</Name>' "$output/moss.xml" || { echo "the saved palette holds no Moss"; exit 1; }

read -r sx sy sw sh < <(sed -n 's/^place LastSwatch //p' "$log" | tail -1)
xdotool mousemove --window "$palette" $((sx + sw / 2)) $((sy + sh / 2)) click 1
sleep 0.3
xdotool mousemove --window "$palette" $((dx + dw / 2)) $((dy + dh / 2)) click 1
await_palette "Palette swatches 0 names  visible 0"

xdotool mousemove --window "$palette" $((lx + lw / 2)) $((ly + lh / 2)) click 1
answer_window '^Load Swatches File$' "$output/moss.xml"
await_palette "Palette swatches 1 names Moss visible 1"
sleep 0.3
import -window "$palette" "$output/PaletteLoaded.png"
echo "Moss added, saved, deleted and loaded back, shown each time"

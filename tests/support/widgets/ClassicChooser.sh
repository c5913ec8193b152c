#!/usr/bin/env bash
# A person's try of the classic colour chooser: a drag in the square, a drag along the strip,
# "&R" chosen for the strip, 200 typed into the green field, "16 bits/channel" chosen, then
# "Add to Palette" with the name "Moss". The printed colours are checked: the dialog's own
# "newC" carries "Moss", the 16-bit precision and the colour the fields and the precision box
# sent last, with green 200. The window's pictures before and after stay in the output folder
# to be looked at (ClassicChooserBefore.png, ClassicChooserAfter.png).
# Arguments: ColourWidgetShow, the output folder. Needs an X display, xdotool and ImageMagick.
set -euo pipefail
show="$1"
output="$2"
mkdir -p "$output"
source "$(dirname "$0")/ShowSteps.sh"
start_show ClassicChooser '^Color Chooser$'
read -r qx qy qw qh < <(place Square)
read -r sx sy sw sh < <(place Strip)
read -r rx ry rw rh < <(place RadioR)
read -r gx gy gw gh < <(place GreenField)
read -r mx my mw mh < <(place Mode)
read -r ax ay aw ah < <(place Add)
import -window "$window" "$output/ClassicChooserBefore.png"

# A drag across the square from its upper left towards its lower right quarter.
xdotool mousemove --window "$window" $((qx + qw * 3 / 10)) $((qy + qh * 3 / 10)) mousedown 1
for step in 4 5 6 7; do
    xdotool mousemove --window "$window" $((qx + qw * step / 10)) $((qy + qh * (step - 1) / 10))
    sleep 0.05
done
xdotool mouseup 1
sleep 0.3
# Along the strip from its middle to a fifth of its width.
xdotool mousemove --window "$window" $((sx + sw / 2)) $((sy + sh / 2)) mousedown 1
for step in 4 3 2; do
    xdotool mousemove --window "$window" $((sx + sw * step / 10)) $((sy + sh / 2))
    sleep 0.05
done
xdotool mouseup 1
sleep 0.3
# Red drives the strip.
xdotool mousemove --window "$window" $((rx + rw / 2)) $((ry + rh / 2)) click 1
sleep 0.3
# 200 into the green field, replacing its text.
xdotool mousemove --window "$window" $((gx + gw / 2)) $((gy + gh / 2)) click 1
sleep 0.2
xdotool key ctrl+a
xdotool type --delay 50 200
sleep 0.3
# The precision box: open it and take the second entry.
xdotool mousemove --window "$window" $((mx + mw / 2)) $((my + mh / 2)) click 1
sleep 0.5
xdotool key Down Return
sleep 0.5
import -window "$window" "$output/ClassicChooserAfter.png"

# "Add to Palette" asks for the name in a window of its own.
xdotool mousemove --window "$window" $((ax + aw / 2)) $((ay + ah / 2)) click 1
ask=""
for _ in $(seq 1 100); do
    ask="$(xdotool search --name '^Add To Palette$' 2>/dev/null | head -1 || true)"
    [ -n "$ask" ] && break
    sleep 0.1
done
[ -n "$ask" ] || { echo "the name question did not show"; exit 1; }
sleep 0.5
xdotool windowfocus --sync "$ask" 2>/dev/null || true
xdotool type --delay 50 Moss
xdotool key Return
for _ in $(seq 1 50); do
    grep -q '^ClassicChooser newC' "$log" && break
    sleep 0.1
done

cat "$log"
grep -q '^Square newC ' "$log" || { echo "the square drag sent no colour"; exit 1; }
grep -q '^Strip newC ' "$log" || { echo "the strip drag sent no colour"; exit 1; }
grep -q '^Mode newC - format 1 ' "$log" || { echo "choosing 16 bits/channel sent no 16-bit colour"; exit 1; }
added="$(grep '^ClassicChooser newC' "$log" | tail -1)"
[ -n "$added" ] || { echo "Add to Palette sent nothing"; exit 1; }
last="$(grep -E '^(Fields|Mode) newC' "$log" | tail -1 | sed 's/.* rgb //')"
read -r r g b < <(echo "$added" | sed 's/.* rgb //')
[[ "$added" == "ClassicChooser newC Moss format 1 rgb "* ]] || { echo "the added colour is not Moss in 16 bits: $added"; exit 1; }
[ "$r $g $b" = "$last" ] || { echo "the added colour $r $g $b is not the chosen one ($last)"; exit 1; }
[ "$g" = 200 ] || { echo "the typed green did not stay: $g"; exit 1; }
echo "the classic chooser answered as expected: Moss is $r $g $b"

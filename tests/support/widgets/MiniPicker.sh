#!/usr/bin/env bash
# A person's try of the pop-up colour picker: it opens where the pointer is, a drag in its ring's
# square picks a colour, and moving the pointer well away closes it. The printed colorAccepted
# must carry the colour the drag settled on; the screen's picture with the open pop-up stays in
# the output folder to be looked at.
# Arguments: ColourWidgetShow, the output folder. Needs an X display, xdotool and ImageMagick.
set -euo pipefail
show="$1"
output="$2"
mkdir -p "$output"
source "$(dirname "$0")/../HeldInput.sh"
release_held_input
log="$output/signals.txt"
xdotool mousemove 500 400
"$show" MiniPicker >"$log" 2>"$output/stderr.txt" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do
    grep -q '^ready$' "$log" && grep -q '^origin ' "$log" && break
    kill -0 "$pid" 2>/dev/null || { echo "the program ended early"; cat "$output/stderr.txt"; exit 1; }
    sleep 0.2
done
grep -q '^ready$' "$log" || { echo "the program never got ready"; exit 1; }
sleep 0.5
read -r ox oy < <(sed -n 's/^origin //p' "$log")
read -r rx ry rw rh < <(sed -n 's/^place Ring //p' "$log")
# The pop-up is centred on the pointer.
[ $((ox + 212)) -ge 400 ] && [ $((ox + 212)) -le 600 ] || { echo "the pop-up is not at the pointer ($ox $oy)"; exit 1; }

# From the middle of the ring's square down to its lower right corner.
cx=$((ox + rx + rw / 2))
cy=$((oy + ry + rh / 2))
xdotool mousemove "$cx" "$cy" mousedown 1
sleep 0.2
for d in 4 8 12 16 20; do
    xdotool mousemove $((cx + d)) $((cy + d))
    sleep 0.05
done
xdotool mouseup 1
sleep 0.4
import -window root "$output/MiniPicker.png"
# Leaving the neighbourhood closes the pop-up.
xdotool mousemove 5 5
sleep 0.3
xdotool mousemove 2 2
for _ in $(seq 1 25); do
    grep -q '^MiniPicker closed$' "$log" && break
    sleep 0.2
done

cat "$log"
grep -q '^MiniPicker closed$' "$log" || { echo "leaving did not close the pop-up"; exit 1; }
settled="$(sed -n 's/^MiniPicker colorChanged //p' "$log" | tail -1)"
accepted="$(sed -n 's/^MiniPicker colorAccepted //p' "$log" | tail -1)"
[ -n "$settled" ] || { echo "the drag settled no colour"; exit 1; }
[ "$settled" != "0.5 0.5 0.5 1" ] || { echo "the drag did not change the colour"; exit 1; }
[ "$accepted" = "$settled" ] || { echo "leaving accepted '$accepted', not the dragged '$settled'"; exit 1; }
if grep -q '^MiniPicker colorRejected' "$log"; then
    echo "leaving rejected the colour"
    exit 1
fi
echo "the pop-up picker kept the dragged colour"

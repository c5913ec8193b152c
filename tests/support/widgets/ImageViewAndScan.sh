#!/usr/bin/env bash
# A person's try of the image view and the folder-scan thread: the pointer moves across a
# 2048 × 1024 picture whose red byte is x / 8 and green byte y / 4, and the printed read-outs
# must name the pixels under it; meanwhile three images are copied into the watched folder and
# one is removed again. The window's picture stays in the output folder to be looked at.
# Arguments: ColourWidgetShow, the output folder, ImageMagick's convert. Needs an X display,
# xdotool, ImageMagick's import and python3.
set -euo pipefail
show="$1"
output="$2"
convert="$3"
rm -rf "$output"
mkdir -p "$output/watched" "$output/spare"
log="$output/signals.txt"

# The picture, row by row: red x / 8, green y / 4, blue 40.
python3 - "$output/picture.ppm" <<'PY'
import sys
w, h = 2048, 1024
with open(sys.argv[1], "wb") as f:
    f.write(b"P6 %d %d 255\n" % (w, h))
    for y in range(h):
        f.write(bytes(v for x in range(w) for v in (x // 8, y // 4, 40)))
PY
"$convert" "$output/picture.ppm" "$output/picture.png"
"$convert" -size 300x200 xc:red "$output/watched/first.png"
for name in one two three; do "$convert" -size 64x48 "xc:#3060a0" "$output/spare/$name.png"; done

"$show" ImageViewAndScan "$output/picture.png" "$output/watched" >"$log" 2>"$output/stderr.txt" &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
wait_for() { # pattern, count, tenths of a second
    for _ in $(seq 1 "$3"); do
        [ "$(grep -c -- "$1" "$log" || true)" -ge "$2" ] && return 0
        kill -0 "$pid" 2>/dev/null || { echo "the program ended early"; cat "$output/stderr.txt"; exit 1; }
        sleep 0.1
    done
    echo "waited in vain for $2 lines of $1"; cat "$log"; exit 1
}
wait_for '^ready$' 1 200
wait_for '^watching$' 1 200
window="$(xdotool search --name '^ColourWidgetShow ImageViewAndScan$' | head -1)"
[ -n "$window" ] || { echo "no window"; exit 1; }
read -r vx vy vw vh < <(sed -n 's/^place ImageView //p' "$log")

cp "$output/spare/one.png" "$output/spare/two.png" "$output/spare/three.png" "$output/watched/"
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window" || true
for step in $(seq 0 15); do
    xdotool mousemove --window "$window" $((vx + 10 + step * (vw - 20) / 15)) $((vy + 5 + step * (vh - 10) / 15))
    sleep 0.05
done
wait_for '^itemAdded /' 3 100
rm "$output/watched/two.png"
wait_for '^itemDeleted ' 1 100
sleep 0.3
import -window "$window" "$output/ImageViewAndScan.png"

cat "$log"
# The read-outs: the view is at scale 1 and not scrolled, so x and y are the picture's pixel.
readouts="$(grep -c '^pixelInfo ' "$log" || true)"
[ "$readouts" -ge 8 ] || { echo "only $readouts read-outs"; exit 1; }
bad="$(awk '/^pixelInfo / { if ($4 != int($2 / 8) || $5 != int($3 / 4) || $6 != 40 || $7 != 255) print }' "$log")"
[ -z "$bad" ] || { echo "read-outs that do not match the pixel under the pointer:"; echo "$bad"; exit 1; }
[ "$(grep -c '^appended .*/first.png 300x200 thumbnail 100x6[67]$' "$log")" = 1 ] || { echo "the full scan did not hand out first.png"; exit 1; }
for name in one two three; do
    [ "$(grep -c "^itemAdded $output/watched/$name.png 64x48" "$log")" = 1 ] || { echo "$name.png was not added once"; exit 1; }
done
[ "$(grep -c '^itemAdded ' "$log")" = 3 ] || { echo "more than three additions"; exit 1; }
[ "$(grep -c '^itemDeleted ' "$log")" = 1 ] && grep -q "^itemDeleted $output/watched/two.png$" "$log" \
    || { echo "the removal was not reported once"; exit 1; }
echo "the image view and the scan answered as expected"

#!/usr/bin/env bash
# Records a script as a new user would (a fresh home folder): starts the program with
# `-savebenchmark rec`, presses a key, drags with the left button over the 3D view, turns the
# wheel there and quits with Ctrl+Q. The script "rec.kalvexscript" must then hold, in that
# order, the key press, the button press, a move and the wheel turn, with positions as
# fractions of the view's size. The script stays in the output folder for a person to read.
# Arguments: the program, the output folder. Needs an X display (xvfb-run) and xdotool.
set -euo pipefail
source "$(dirname "$0")/ProgramSteps.sh"
program="$1"
output="$2"
mkdir -p "$output"
new_user_home
cd "$home"
start_program -test -quiet -savebenchmark rec
wait_for_window
sleep 2
xdotool windowfocus --sync "$window"
window_geometry
# The middle of the window lies over the 3D view.
cx=$((X + WIDTH / 2))
cy=$((Y + HEIGHT / 2))
xdotool mousemove "$cx" "$cy"
sleep 0.3
xdotool key x
sleep 0.3
xdotool mousedown 1
for step in 1 2 3 4 5; do
    xdotool mousemove "$((cx + 10 * step))" "$((cy + 5 * step))"
    sleep 0.1
done
xdotool mouseup 1
sleep 0.3
xdotool click 4
sleep 0.5
xdotool key ctrl+q
expect_clean_end

# A relative script name is taken in the program's working folder, which start-up settles
# beside the program (as the player reads scripts from it).
script=""
for folder in "$(dirname "$program")" "$(dirname "$program")/../work dir"; do
    [ -f "$folder/rec.kalvexscript" ] && script="$folder/rec.kalvexscript" && break
done
[ -n "$script" ] || { echo "no rec.kalvexscript"; exit 1; }
mv "$script" "$output/rec.kalvexscript"
script="$output/rec.kalvexscript"
cat "$script"
# The key press, then the button press, a move and the wheel turn, in that order.
awk 'BEGIN { split("keypress inputbutton inputmove inputWheel", want, " "); n = 1 }
     n <= 4 && $1 == want[n] { n++ }
     END { if (n <= 4) { print "missing in order: " want[n]; exit 1 } }' "$script"
grep -q '^keypress 0 0 88$' "$script" || { echo "no key press of X"; exit 1; }
grep -q '^inputbutton 1 0 0 [0-9.e-]* [0-9.e-]* [0-9.e-]* 0 1$' "$script" || { echo "no left-button press"; exit 1; }
grep -q '^inputWheel 0 0 0 [0-9.e-]* [0-9.e-]* [0-9.e-]* 0 120$' "$script" || { echo "no wheel turn"; exit 1; }
# Positions are fractions of the view's size.
awk '$1 ~ /^input/ { if ($6 < 0 || $6 > 1 || $7 < 0 || $7 > 1) { print "position outside the view: " $0; bad = 1 } }
     END { exit bad }' "$script"
echo "recorded the key, the drag and the wheel turn"

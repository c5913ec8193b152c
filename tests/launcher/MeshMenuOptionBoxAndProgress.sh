#!/usr/bin/env bash
# Tried as a new user would (a fresh home folder): a cube opened with `-test -quiet cube.obj`.
# The Mesh menu shows a star beside the entry that has options; a click on the star of "Add
# New Subdivision Level" opens its options (answered at once in test mode) and adds no level,
# so the 3D view stays as it was; a click on the entry itself adds one, so the view changes.
# Then a large generated grid, chosen from Create > Mesh, shows the blue progress bar in the
# status bar while it loads: pictures of the bar taken every 200 ms until one shows it. The
# pictures stay in the output folder for a person to look at.
# Arguments: the program, the output folder. Needs an X display (xvfb-run), xdotool and
# ImageMagick. The program runs from a folder of its own whose "Meshes" holds only the grid,
# the rest of the build folder linked in, so the shipped base meshes stay as they are.
set -euo pipefail
source "$(dirname "$0")/ProgramSteps.sh"
program="$1"
output="$2"
mkdir -p "$output"
rm -f "$output"/*.png
new_user_home
private_program_folder Meshes
mkdir -p "$folder/Meshes"
meshes="$folder/Meshes"
cd "$home"

{
    echo "v 0 0 0"; echo "v 1 0 0"; echo "v 1 1 0"; echo "v 0 1 0"
    echo "v 0 0 1"; echo "v 1 0 1"; echo "v 1 1 1"; echo "v 0 1 1"
    echo "f 1 4 3 2"; echo "f 5 6 7 8"; echo "f 1 2 6 5"; echo "f 2 3 7 6"; echo "f 3 4 8 7"; echo "f 4 1 5 8"
} >cube.obj
# 4,000,000 quads: long enough to load, even on a fast machine, that each pass outlasts the
# quiet time before a progress run shows its first value, and the bar shows for a while.
grid="$meshes/AProgressGrid$$.obj"
awk -v n=2000 'BEGIN {
    for (j = 0; j <= n; ++j) for (i = 0; i <= n; ++i) printf "v %g %g %g\n", i / n, j / n, 0.05 * sin(i * 0.1) * cos(j * 0.1)
    for (j = 0; j < n; ++j) for (i = 0; i < n; ++i) { a = j * (n + 1) + i + 1; printf "f %d %d %d %d\n", a, a + 1, a + n + 2, a + n + 1 } }' >"$grid"

start_program -test -quiet cube.obj
wait_for_window '^Kalvex x64'
# Let the first frames of the 3D view paint (slowly on a loaded machine).
sleep 5
window_geometry
xdotool windowfocus --sync "$window"
sleep 0.5

# The 3D view's area, and the pixels in which two pictures of it differ.
view() { import -window root -crop 460x260+$((X + 10))+$((Y + 60)) +repage "$output/$1.png"; }
differ() { compare -metric AE "$output/$1.png" "$output/$2.png" null: 2>&1 | cut -d' ' -f1 || true; }
# The menu window the program shows now: the tallest of its visible windows besides the main
# one (a list it showed before may still count as visible).
popup_geometry() {
    local w tallest=0
    popup=""
    for _ in $(seq 1 20); do
        for w in $(xdotool search --all --onlyvisible --pid "$pid" "" 2>/dev/null); do
            [ "$w" != "$window" ] || continue
            eval "$(xdotool getwindowgeometry --shell "$w" | sed 's/^/P/')"
            if [ "$PHEIGHT" -gt "$tallest" ]; then
                tallest="$PHEIGHT"
                popup="$w"
            fi
        done
        [ -n "$popup" ] && break
        sleep 0.25
    done
    [ -n "$popup" ] || { echo "no menu showed"; exit 1; }
    eval "$(xdotool getwindowgeometry --shell "$popup" | sed 's/^/P/')"
}
# The menu bar's titles at the places the test display's font puts them.
open_mesh_menu() {
    at 152 9
    xdotool click 1
    sleep 1
    popup_geometry
}

shot_delay=1 view before
open_mesh_menu
import -window root -crop "${PWIDTH}x${PHEIGHT}+${PX}+${PY}" +repage "$output/mesh-menu.png"
# The first entry has options: its star sits in the last 20 pixels; the second has none.
import -window root -crop "20x20+$((PX + PWIDTH - 21))+$((PY + 2))" +repage "$output/star.png"
import -window root -crop "20x20+$((PX + PWIDTH - 21))+$((PY + 26))" +repage "$output/no-star.png"
[ "$(compare -metric AE "$output/star.png" "$output/no-star.png" null: 2>&1 | cut -d' ' -f1 || true)" != "0" ] ||
    { echo "no star beside the first entry"; exit 1; }

xdotool mousemove "$((PX + PWIDTH - 11))" "$((PY + 11))"
sleep 0.3
xdotool click 1
sleep 2
view after-star
# A few pixels where the menu covered the view may come back drawn a little differently.
echo "the star changed $(differ before after-star) pixels of the view"
[ "$(differ before after-star)" -lt 500 ] || { echo "the star changed the view: it ran the entry"; exit 1; }
! grep -q "Subdivide mesh" "$(find "$home" -name kalvex.log | head -1)" || { echo "the star subdivided"; exit 1; }

open_mesh_menu
xdotool mousemove "$((PX + 60))" "$((PY + 11))"
sleep 0.3
xdotool click 1
sleep 3
view after-entry
echo "the entry changed $(differ before after-entry) pixels of the view"
[ "$(differ before after-entry)" -ge 2000 ] || { echo "the entry did not subdivide"; exit 1; }
grep -q "Subdivide mesh" "$(find "$home" -name kalvex.log | head -1)" || { echo "no subdivision in the log"; exit 1; }

# Create > Mesh > the grid (its name sorts first in the list).
at 98 9
xdotool click 1
sleep 0.8
at 120 31
xdotool click 1
sleep 1
at 260 31
xdotool click 1
shown=""
for i in $(seq -w 1 150); do
    import -window root -crop "$WIDTH"x30+"$X"+$((Y + HEIGHT - 30)) +repage "$output/status-$i.png"
    blue="$(convert "$output/status-$i.png" -fill black +opaque "rgb(0,128,255)" -fill white -opaque "rgb(0,128,255)" \
        -format '%[fx:int(mean*w*h)]' info:)"
    if [ "$blue" -gt 0 ]; then
        cp "$output/status-$i.png" "$output/progress.png"
        shown=yes
        break
    fi
    rm -f "$output/status-$i.png"
    sleep 0.2
done
rm -f "$output"/status-*.png
[ -n "$shown" ] || { echo "the status bar never showed the blue bar"; exit 1; }
echo "the status bar showed the blue bar"
sleep 3
shot_delay=0.5 shot loaded

quit_with_ctrl_q

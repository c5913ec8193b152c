#!/usr/bin/env bash
# Tried as a new user would (a fresh home folder): a cube with texture coordinates named on
# the command line after the switches, `-test -quiet cube.obj`, opens as a mesh; Alt+T
# flattens it into its texture layout, so the 3D view shows something else, and Alt+T again
# brings the cube back, so the view is as it was. Pictures of the view (the program's own
# capture, Alt+P) are compared; they and grabs of the whole window stay in the output folder
# for a person to look at.
# Arguments: the program, the output folder. Needs an X display (xvfb-run), xdotool and
# ImageMagick, and the unwrapper plug-in in the program's plug-in folder.
set -euo pipefail
source "$(dirname "$0")/ProgramSteps.sh"
program="$1"
output="$2"
mkdir -p "$output"
rm -f "$output"/*.png
[ -f "$(dirname "$program")/plugins/unwrapper.kvp" ] || { echo "no unwrapper.kvp beside the program"; exit 1; }
new_user_home
cd "$home"

write_uv_cube

start_program -test -quiet cube.obj
wait_for_window '^Kalvex x64'
echo "window: $(xdotool getwindowname "$window")"
# Let the first frames of the 3D view paint (slowly on a loaded machine).
sleep 5
xdotool windowfocus --sync "$window"
sleep 0.5

# Each Alt+P writes the next numbered picture of the 3D view; wait for it before going on.
count=0
capture() {
    count=$((count + 1))
    local name
    name="$(printf 'screenshot%04d.png' "$count")"
    xdotool key --window "$window" alt+p
    for _ in $(seq 1 120); do
        picture="$(find "$home" -name "$name" -print -quit)"
        [ -n "$picture" ] && { sleep 1; cp "$picture" "$output/$1-view.png"; break; }
        sleep 0.5
    done
    [ -n "$picture" ] || { echo "no $name after Alt+P"; exit 1; }
    import -window "$window" "$output/$1-window.png"
}
# The number of pixels in which two pictures of the view differ, and two grabs of the window
# above its status bar (whose busy indicator moves on its own).
differ() { compare -metric AE "$output/$1-view.png" "$output/$2-view.png" null: 2>&1 || true; }
differ_window() {
    local crop
    crop="$(identify -format '%wx%[fx:h-32]+0+0' "$output/$1-window.png")"
    convert "$output/$1-window.png" -crop "$crop" +repage "$home/first.png"
    convert "$output/$2-window.png" -crop "$crop" +repage "$home/second.png"
    compare -metric AE "$home/first.png" "$home/second.png" null: 2>&1 || true
}

# The view repaints after the key on its own time: on a busy machine a picture may still show
# the state before the key, so a few more are taken before the run gives up.
capture_until() {
    for _ in 1 2 3 4 5; do
        sleep 2
        capture "$1"
        if [ "$2" = changed ]; then
            [ "$(differ cube "$1" | cut -d' ' -f1)" != 0 ] && return 0
        else
            [ "$(differ cube "$1" | cut -d' ' -f1)" = 0 ] && return 0
        fi
    done
}
capture cube
xdotool key --window "$window" alt+t
capture_until flattened changed
xdotool key --window "$window" alt+t
capture_until back equal

# The pictures come from the same renderer with the same camera: equal means bit for bit.
changed="$(differ cube flattened)"
restored="$(differ cube back)"
echo "view pixels changed by flattening: $changed; by flattening and back: $restored"
[ "${changed%% *}" -gt 0 ] 2>/dev/null || { echo "flattening did not change the view"; exit 1; }
[ "${restored%% *}" = 0 ] || { echo "the view after unflattening differs from the cube's"; exit 1; }
changed="$(differ_window cube flattened)"
restored="$(differ_window cube back)"
echo "window pixels changed by flattening: $changed; by flattening and back: $restored"
[ "${changed%% *}" -gt 0 ] 2>/dev/null || { echo "flattening did not change the window"; exit 1; }
[ "${restored%% *}" = 0 ] || { echo "the window after unflattening differs from the cube's"; exit 1; }

# The key release goes to a window the program may already have closed: xdotool then reports
# a missing window, which is no failure here; whether the program ended is checked below.
xdotool key --window "$window" ctrl+q || true
expect_clean_end
echo "flattened the cube and brought it back"

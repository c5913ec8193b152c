#!/usr/bin/env bash
# Tried as a new user would, on an X server of its own with a window manager that keeps the
# windows' states: a fresh home folder, the program started, Alt+P ("Capture screen") pressed
# twice leaves two numbered pictures of the 3D view beside the settings folder, and Ctrl+T
# ("Full screen") shows the window full screen, then maximised again, as the window manager
# reports it.
# Arguments: the program. Needs xvfb-run, xdotool, xprop, openbox and ImageMagick.
set -euo pipefail
source "$(dirname "$0")/ProgramSteps.sh"
program="$1"

if [ -z "${KALVEX_CAPTURE_INNER:-}" ]; then
    export KALVEX_CAPTURE_INNER=1
    exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

new_user_home
wm=""
# The window manager goes too (by its process id).
trap 'if [ -n "$wm" ]; then kill "$wm" 2>/dev/null || true; fi; end_test' EXIT
cd "$home"

openbox --sm-disable >/dev/null 2>&1 &
wm=$!
for _ in $(seq 1 40); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.25
done

start_program -test -quiet
wait_for_window
# Let the first frames of the 3D view paint (slowly on a loaded machine).
sleep 5
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
sleep 0.5

# The picture is written by the key press; wait for each before the next.
wait_for() {
    for _ in $(seq 1 120); do
        [ -n "$(find "$home" -name "$1" -print -quit)" ] && return 0
        sleep 0.5
    done
    echo "no $1 after the key press"
    exit 1
}
xdotool key --window "$window" alt+p
wait_for screenshot0001.png
xdotool key --window "$window" alt+p
wait_for screenshot0002.png
first="$(find "$home" -name screenshot0001.png)"
second="$(find "$home" -name screenshot0002.png)"
[ "$(dirname "$first")" = "$(dirname "$second")" ] || { echo "the pictures lie in two folders"; exit 1; }
# Beside the settings folder, in the folder above it.
[ -d "$(dirname "$first")/settings" ] || { echo "no settings folder beside $(dirname "$first")"; exit 1; }
sleep 1
for picture in "$first" "$second"; do
    read -r format width height colours < <(identify -format '%m %w %h %k\n' "$picture")
    echo "$(basename "$picture"): $format ${width}x${height}, $colours colours"
    [ "$format" = PNG ] || { echo "$picture is no PNG"; exit 1; }
    [ "$colours" -gt 1 ] || { echo "$picture is one flat colour"; exit 1; }
done

state() { xprop -id "$window" _NET_WM_STATE 2>/dev/null || true; }
wait_state() {
    for _ in $(seq 1 120); do
        s="$(state)"
        if [[ "$s" == *"$1"* ]] && { [ -z "${2:-}" ] || [[ "$s" != *"$2"* ]]; }; then
            echo "window state: $s"
            return 0
        fi
        sleep 0.25
    done
    echo "window state '$(state)' does not show $1"
    exit 1
}
xdotool key --window "$window" ctrl+t
wait_state _NET_WM_STATE_FULLSCREEN
xdotool key --window "$window" ctrl+t
wait_state _NET_WM_STATE_MAXIMIZED_VERT _NET_WM_STATE_FULLSCREEN

# The key release goes to a window the program may already have closed: xdotool then reports
# a missing window, which is no failure here; whether the program ended is checked below.
xdotool key --window "$window" ctrl+q || true
expect_clean_end
echo "captured two pictures and switched full screen and back"

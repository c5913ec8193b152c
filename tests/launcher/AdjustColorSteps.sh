#!/usr/bin/env bash
# "Adjust Color..." as a new user works it, not in test mode (the layer and file dialogs must
# show): the spider model with its texture imported as a paint layer, Ctrl+M, the hue set to
# 180 with the preview switched off, OK; then Ctrl+Z and Shift+Z from the keyboard, the scene
# saved under a new name and opened again. The colour of a patch of the model is probed after
# each step: OK turns it blue, undo brings the brown back and redo the blue, and the scene
# opened again shows the blue. The screenshots of every step stay in the output folder.
# Arguments: the program, the model (its folder holds SpiderTex.jpg), the output folder.
# Needs an X display (xvfb-run with a 1280 × 1024 screen), xdotool and ImageMagick.
set -euo pipefail
source "$(dirname "$0")/ProgramSteps.sh"
program="$1"
model="$2"
output="$3"
home_with_model
cp "$(dirname "$model")/SpiderTex.jpg" "$home/"

# A new user's first start asks for the data folder in "Kalvex Setup": its OK (at the
# dialog's lower right corner) takes the default.
start_first_time() {
    release_held_input
    "$program" -quiet "$@" >>"$output/program.log" 2>&1 &
    pid=$!
    local setup=""
    for _ in $(seq 1 60); do
        setup="$(xdotool search --all --onlyvisible --pid "$pid" --name '^Kalvex Setup$' 2>/dev/null | head -1 || true)"
        [ -n "$setup" ] && break
        xdotool search --all --onlyvisible --pid "$pid" --name '^Kalvex x64' >/dev/null 2>&1 && break
        sleep 0.5
    done
    if [ -n "$setup" ]; then
        sleep 1
        window="$setup"
        window_geometry
        at $((WIDTH - 50)) $((HEIGHT - 26))
        xdotool click 1
    fi
}
open_window() {
    wait_for_window "${1:-^Kalvex x64\$}"
    sleep 4
    xdotool windowsize --sync "$window" 1270 1000
    sleep 2
    xdotool windowfocus --sync "$window"
    window_geometry
}
click() { at "$1" "$2"; sleep 0.2; xdotool click "${3:-1}"; sleep 0.5; }
# The mean red, green and blue (0–255) of the abdomen's patch in the screenshot.
patch() { convert "$output/$1.png" -crop 60x40+540+350 -format '%[fx:int(255*mean.r)] %[fx:int(255*mean.g)] %[fx:int(255*mean.b)]' info:; }
# Blue when the blue mean is well above the red one, brown when the red is.
tone() {
    local r g b
    read -r r g b <<<"$(patch "$1")"
    if [ "$b" -gt $((r + 8)) ]; then echo blue; elif [ "$r" -gt $((b + 8)) ]; then echo brown; else echo grey; fi
}
expect_tone() {
    local seen
    seen="$(tone "$1")"
    [ "$seen" = "$2" ] || { echo "$1: the model is $seen ($(patch "$1")), expected $2"; exit 1; }
}
dialog() { xdotool search --all --onlyvisible --pid "$pid" --name "^$1\$" | head -1 || true; }

start_first_time "$home/model.obj"
open_window
click 1164 65                                   # the paint layers
sleep 1
click 1016 96                                   # New Layer
sleep 2
[ -n "$(dialog 'Create New Paint Layer')" ] || { echo "no new layer dialog"; exit 1; }
xdotool key Return
sleep 3
click 1120 171 3                                # the layer's menu: Import Layer...
sleep 1.5
click 1136 461
sleep 2
xdotool type "$home/SpiderTex.jpg"
xdotool key Return
sleep 3
xdotool key Return                              # the channel for the layer: Diffuse
sleep 4
shot 1-imported
expect_tone 1-imported brown

at 300 600
xdotool key ctrl+m
sleep 2
adjust="$(dialog 'Adjust Color')"
[ -n "$adjust" ] || { echo "Ctrl+M opened no dialog"; exit 1; }
xdotool windowmove "$adjust" "$((X + 20))" "$((Y + 60))"
sleep 1
click 200 102                                   # Hue
xdotool key ctrl+a
xdotool type 180
xdotool key Tab
sleep 3
shot 2-hue-180
expect_tone 2-hue-180 blue
click 279 456                                   # Preview: its check box unticked
sleep 3
shot 3-preview-off
expect_tone 3-preview-off brown
click 260 493                                   # OK
sleep 3
[ -z "$(dialog 'Adjust Color')" ] || { echo "OK left the dialog open"; exit 1; }
shot 4-ok
expect_tone 4-ok blue

at 300 600
xdotool key ctrl+z
sleep 3
shot 5-undone
expect_tone 5-undone brown
xdotool key shift+z
sleep 3
shot 6-redone
expect_tone 6-redone blue
if grep -q "No current OpenGL context" "$output/program.log"; then
    echo "the program reported: No current OpenGL context"
    exit 1
fi

xdotool key ctrl+shift+s
sleep 2
xdotool type "$home/adjusted.kvx"
xdotool key Return
sleep 6
[ -f "$home/adjusted.kvx" ] || { echo "the scene was not saved"; exit 1; }
quit_with_ctrl_q

start_first_time "$home/adjusted.kvx"
open_window "^Kalvex x64 - "
sleep 3
shot 7-opened-again
expect_tone 7-opened-again blue
quit_with_ctrl_q
echo "adjusted the colour, undid and redid it, and the saved scene shows it"

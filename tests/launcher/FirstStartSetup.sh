#!/usr/bin/env bash
# A new user's first start (a fresh home without a paths file) of a program folder that holds
# a small test translation: "Kalvex Setup" opens first; choosing the test language relabels
# it; a data folder below a read-only folder gives the error box and the dialog stays; a
# usable folder opens the main window and exists. Then Windows > Hotkeys: a key another
# function has, typed into a row, raises the question (answered No), and another preset is
# applied. A screenshot follows each step; the pictures stay in the output folder.
# Arguments: the program, the test translation (.qm), the output folder. Needs an X display
# (xvfb-run), xdotool and ImageMagick.
set -euo pipefail
source "$(dirname "$0")/ProgramSteps.sh"
built="$(realpath "$1")"
translation="$(realpath "$2")"
output="$3"
mkdir -p "$output"
rm -f "$output"/*.png
new_user_home

# The program folder: the program itself, the test translation in "Translations", and the
# rest of the build folder linked in.
program="$built"
private_program_folder Translations
mkdir -p "$folder/Translations"
cp "$translation" "$folder/Translations/"
cd "$home"

# The window of the program titled exactly so (none: empty), without waiting.
window_named() {
    xdotool search --all --pid "$pid" --name "^$1\$" 2>/dev/null | head -1 || true
}
# Waits up to 20 s for a window of the program titled exactly so; sets window.
await_window() {
    for _ in $(seq 1 40); do
        window="$(window_named "$1")"
        [ -n "$window" ] && { window_geometry; return 0; }
        kill -0 "$pid" 2>/dev/null || { echo "the program ended while waiting for '$1'"; exit 1; }
        sleep 0.5
    done
    echo "no window titled '$1'"
    exit 1
}
# The visible windows of the program other than the given one.
other_window() {
    xdotool search --all --onlyvisible --pid "$pid" --name '.' 2>/dev/null | grep -v -x "$1" | tail -1 || true
}
focus() {
    xdotool windowfocus --sync "$1" 2>/dev/null || true
    sleep 0.3
}

start_program >"$output/console.txt" 2>&1
await_window 'Kalvex Setup'
setup="$window"
shot 01-setup
[ ! -e "$home/Documents/Kalvex" ] || [ -z "$(find "$home/Documents/Kalvex" -name 'paths*' -newer "$program")" ] ||
    { echo "a paths file exists before OK"; exit 1; }

# The interface box has the focus: typing the language's first letter picks it.
focus "$setup"
xdotool key g
await_window 'Kalvex einrichten'
setup="$window"
shot 02-test-language
echo "the setup dialog relabelled itself"

# The data field and OK, by their places from the dialog's lower right corner.
type_data_folder() {
    window="$setup"
    window_geometry
    focus "$setup"
    at $((WIDTH - 200)) $((HEIGHT - 78))
    xdotool click 1 key ctrl+a
    xdotool type --delay 20 "$1"
}
press_ok() {
    at $((WIDTH - 50)) $((HEIGHT - 26))
    xdotool click 1
}

# A folder below a read-only folder.
type_data_folder "/proc/kalvex-data"
press_ok
sleep 1.5
box="$(other_window "$setup")"
[ -n "$box" ] || { echo "no error box"; exit 1; }
echo "error box: $(xdotool getwindowname "$box")"
window="$box"
window_geometry
shot 03-error-box
focus "$box"
xdotool key Return
sleep 1
[ -n "$(window_named 'Kalvex einrichten')" ] || { echo "the setup dialog closed after the error"; exit 1; }
window="$setup"
window_geometry
shot 04-still-open

data="$home/My Data/kalvex work"
type_data_folder "$data"
press_ok
wait_for_window '^Kalvex x64'
main="$window"
[ -d "$data" ] || { echo "the data folder was not made"; exit 1; }
[ -z "$(ls -A "$data" | grep -v -x -e Logs -e Plugins -e Temp -e Stamps -e Stencils -e Presets -e Effects -e Shaders || true)" ] ||
    { echo "files left in the data folder:"; ls -A "$data"; exit 1; }
sleep 3
window_geometry
shot 05-main-window
echo "the main window opened with the data folder $data"

# The welcome window's "Close", then Windows > Hotkeys.
window="$main"
window_geometry
welcome="$(other_window "$main")"
if [ -n "$welcome" ]; then
    focus "$welcome"
    xdotool key Escape
    sleep 1
fi
window="$main"
window_geometry
focus "$main"
at 428 9
xdotool click 1
sleep 1
xdotool key Down Return
await_window 'Hotkeys'
editor="$window"
shot 06-hotkey-editor

# "Change brush strength" (M + left button) gets B, the key "Change brush size" has with the
# same button: the question comes, and No keeps both.
# On a loaded display the two clicks can arrive too far apart to open the field: then the key
# goes nowhere, no question comes, and the edit is tried again.
question=""
for _ in 1 2 3; do
    focus "$editor"
    at 265 239
    xdotool click --repeat 2 --delay 40 1
    xdotool key ctrl+a
    xdotool type b
    xdotool key Tab
    for _ in $(seq 10); do
        sleep 0.5
        question="$(xdotool search --all --onlyvisible --pid "$pid" --name '^Hotkeys$' 2>/dev/null | grep -v -x "$editor" | tail -1 || true)"
        [ -z "$question" ] || break 2
    done
done
[ -n "$question" ] || { import -window root "$output/07-no-question.png"; echo "no question"; exit 1; }
window="$question"
window_geometry
shot 07-question
focus "$question"
xdotool key Escape
sleep 1
window="$editor"
window_geometry
shot 08-after-no

# Another preset, then Apply.
focus "$editor"
at 109 42
xdotool click 1
sleep 0.8
xdotool key Down Down Return
sleep 0.5
at 255 42
xdotool click 1
shot 09-preset-applied
at $((WIDTH - 45)) $((HEIGHT - 24))
xdotool click 1
sleep 1
[ -z "$(window_named 'Hotkeys')" ] || { echo "Done left the editor open"; exit 1; }

window="$main"
quit_with_ctrl_q
hotkeys="$(find "$home" -name hotkeys.txt | head -1)"
[ -n "$hotkeys" ] || { echo "no hotkeys.txt"; exit 1; }
cp "$hotkeys" "$output/hotkeys.txt"
head -1 "$hotkeys" | grep -q -x 'preset table num:  2' || { echo "the preset was not kept: $(head -1 "$hotkeys")"; exit 1; }
grep -q -x 'Change brush strength: 333' "$hotkeys" || { echo "No changed the hotkey"; grep 'Change brush' "$hotkeys"; exit 1; }
grep -q -x 'Change brush size: 322' "$hotkeys" || { echo "No changed the other hotkey"; grep 'Change brush' "$hotkeys"; exit 1; }
echo "the question came and No kept both hotkeys; the preset Quadrel Hotkeys was applied and saved"

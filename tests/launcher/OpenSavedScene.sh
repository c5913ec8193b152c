#!/usr/bin/env bash
# The file commands end to end: the main-window test imports an OBJ cube, saves it as a
# compressed scene "a.kvx" with a backup and writes a screen image; then the program, started
# as a new user would with that file on its command line, opens it (its title names the file)
# and Ctrl+Q ends it with 0.
# Arguments: the program, the main-window test program, the folder for the files.
# Needs an X display (xvfb-run) and xdotool.
set -euo pipefail
source "$(dirname "$0")/ProgramSteps.sh"
program="$1"
tests="$2"
folder="$3"
new_user_home

KALVEX_FILES_OUTPUT="$folder" "$tests" --gtest_filter='MainWindowFiles.*' >"$home/tests.log" 2>&1 || {
    tail -50 "$home/tests.log"
    echo "the main-window file test failed"
    exit 1
}
grep -q '\[  SKIPPED \]' "$home/tests.log" && { echo "the main-window file test was skipped"; exit 1; }
[ -f "$folder/a.kvx" ] || { echo "no saved scene"; exit 1; }

cd "$home"
# Files come before the switches on the command line.
start_program "$folder/a.kvx" -test -quiet
wait_for_window 'a\.kvx'
echo "window: $(xdotool getwindowname "$window")"

quit_with_ctrl_q
echo "opened the saved scene and quit cleanly"

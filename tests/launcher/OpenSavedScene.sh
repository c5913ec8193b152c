#!/usr/bin/env bash
# The file commands end to end: the main-window test imports an OBJ cube, saves it as a
# compressed scene "a.kvx" with a backup and writes a screen image; then the program, started
# as a new user would with that file on its command line, opens it (its title names the file)
# and Ctrl+Q ends it with 0.
# Arguments: the program, the main-window test program, the folder for the files.
# Needs an X display (xvfb-run) and xdotool.
set -euo pipefail
program="$1"
tests="$2"
folder="$3"
home="$(mktemp -d)"
pid=""
trap '[ -n "$pid" ] && kill "$pid" 2>/dev/null; rm -rf "$home"' EXIT
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DOCUMENTS_DIR="$home/Documents"
unset KALVEX_PLUG_IN_PATH KALVEX_DATA_PATH KALVEX_SETTINGS_PATH KALVEX_WORKING_FILES_PATH

KALVEX_FILES_OUTPUT="$folder" "$tests" --gtest_filter='MainWindowFiles.*' >"$home/tests.log" 2>&1 || {
    tail -50 "$home/tests.log"
    echo "the main-window file test failed"
    exit 1
}
grep -q '\[  SKIPPED \]' "$home/tests.log" && { echo "the main-window file test was skipped"; exit 1; }
[ -f "$folder/a.kvx" ] || { echo "no saved scene"; exit 1; }

cd "$home"
# Files come before the switches on the command line.
"$program" "$folder/a.kvx" -test -quiet &
pid=$!
window=""
for _ in $(seq 1 120); do
    window="$(xdotool search --name 'a\.kvx' 2>/dev/null | head -1 || true)"
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || { echo "the program ended before its window showed the file"; exit 1; }
    sleep 0.5
done
[ -n "$window" ] || { echo "no window titled with a.kvx"; exit 1; }
echo "window: $(xdotool getwindowname "$window")"

xdotool windowfocus --sync "$window"
sleep 0.5
xdotool key ctrl+q
for _ in $(seq 1 60); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.5
done
if kill -0 "$pid" 2>/dev/null; then
    echo "Ctrl+Q did not end the program"
    exit 1
fi
status=0
wait "$pid" || status=$?
pid=""
[ "$status" -eq 0 ] || { echo "exit code $status"; exit 1; }
echo "opened the saved scene and quit cleanly"

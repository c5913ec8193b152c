#!/usr/bin/env bash
# Flattens a textured cube as a new user would (a fresh home folder): starts the program
# with the cube, presses Alt+T, which lays the cube out flat in its texture coordinates (the
# view changes), and Alt+T again, which brings the cube back (the view as at first). The
# three screenshots stay in the output folder for a person to look at.
# Arguments: the program, the output folder. Needs an X display (xvfb-run), xdotool and
# ImageMagick.
set -euo pipefail
program="$1"
output="$2"
mkdir -p "$output"
home="$(mktemp -d)"
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$home"' EXIT
cd "$home"
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DOCUMENTS_DIR="$home/Documents"
unset KALVEX_PLUG_IN_PATH KALVEX_DATA_PATH KALVEX_SETTINGS_PATH KALVEX_WORKING_FILES_PATH

# A unit cube with one texture coordinate per corner of each face, laid out as a cross.
cat > cube.obj <<'OBJ'
v -1 -1 1
v 1 -1 1
v 1 1 1
v -1 1 1
v -1 -1 -1
v 1 -1 -1
v 1 1 -1
v -1 1 -1
vt 0.25 0.5
vt 0.5 0.5
vt 0.5 0.75
vt 0.25 0.75
vt 0.25 0.25
vt 0.5 0.25
vt 0.5 0
vt 0.25 0
vt 0 0.5
vt 0 0.75
vt 0.75 0.5
vt 0.75 0.75
vt 1 0.5
vt 1 0.75
f 1/1 2/2 3/3 4/4
f 6/6 5/5 8/8 7/7
f 5/5 1/1 4/4 8/8
f 2/2 6/6 7/7 3/3
f 4/4 3/3 7/12 8/14
f 5/9 6/10 2/2 1/1
OBJ

"$program" -test -quiet cube.obj &
pid=$!
window=""
for _ in $(seq 1 120); do
    window="$(xdotool search --name '^Kalvex x64$' 2>/dev/null | head -1 || true)"
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || { echo "the program ended before its window showed"; exit 1; }
    sleep 0.5
done
[ -n "$window" ] || { echo "no window titled 'Kalvex x64'"; exit 1; }

grab() { import -window "$window" "$output/$1.png"; }
differing() { compare -metric AE "$output/$1.png" "$output/$2.png" null: 2>&1 | cut -d' ' -f1 || true; }

# The first picture once the view has settled (two equal grabs in a row).
grab cube
for _ in $(seq 1 40); do
    sleep 0.5
    grab settled
    [ "$(differing cube settled)" = "0" ] && break
    cp "$output/settled.png" "$output/cube.png"
done
rm -f "$output/settled.png"

eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool windowfocus --sync "$window"
xdotool mousemove "$((X + WIDTH / 2))" "$((Y + HEIGHT / 2))"
sleep 0.3
xdotool key alt+t
changed=""
for _ in $(seq 1 40); do
    sleep 0.5
    grab flattened
    [ "$(differing cube flattened)" != "0" ] && changed=yes && break
done
[ -n "$changed" ] || { echo "Alt+T did not change the view"; exit 1; }
sleep 1
grab flattened

xdotool key alt+t
back=""
for _ in $(seq 1 40); do
    sleep 0.5
    grab unflattened
    [ "$(differing cube unflattened)" = "0" ] && back=yes && break
done
[ -n "$back" ] || { echo "Alt+T again did not bring the cube back ($(differing cube unflattened) pixels differ)"; exit 1; }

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
[ "$status" -eq 0 ] || { echo "exit code $status"; exit 1; }
log="$(find "$home" -name kalvex.log | head -1)"
[ -n "$log" ] && cp "$log" "$output/kalvex.log"
echo "Alt+T flattened the cube and brought it back"

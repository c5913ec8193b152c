# The steps the launcher tests share, sourced by them (bash, with `set -euo pipefail`): a fresh
# home as a new user has, the program started and its window awaited, Ctrl+Q and a clean end.
# They use and set the variables program, home, pid and window; a failed step says what went
# wrong and ends the test with 1.

source "$(dirname "${BASH_SOURCE[0]}")/../support/HeldInput.sh"

# Makes a fresh home folder (home) with the program's settings and documents inside it, clears
# the variables that would point the program elsewhere, and removes the home and ends the
# program still running (pid) when the test ends. A test with more to clean up sets a trap of
# its own that calls end_test.
new_user_home() {
    home="$(mktemp -d)"
    pid=""
    window=""
    trap end_test EXIT
    export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DOCUMENTS_DIR="$home/Documents"
    unset KALVEX_PLUG_IN_PATH KALVEX_DATA_PATH KALVEX_SETTINGS_PATH KALVEX_WORKING_FILES_PATH
}

# A program folder of the test's own below the home folder (made by new_user_home): the
# program copied in, every other entry of the build folder beside it linked in, except the
# entries named as arguments, which the test makes itself. Sets folder and program.
private_program_folder() {
    local built="$program" entry name skip
    folder="$home/program"
    mkdir -p "$folder"
    for entry in "$(dirname "$built")"/*; do
        skip=""
        for name in "$(basename "$built")" CMakeFiles tests bench "$@"; do
            [ "$(basename "$entry")" != "$name" ] || skip=yes
        done
        [ -n "$skip" ] || ln -s "$entry" "$folder/"
    done
    cp "$built" "$folder/"
    program="$folder/$(basename "$built")"
}

# Ends the program this test started, by its process id, and removes the home folder.
end_test() {
    if [ -n "${pid:-}" ]; then
        kill "$pid" 2>/dev/null || true
    fi
    rm -rf "$home"
}

# Saves a scene into the home folder with the main-window test program (writer): the test of
# the filter saves it where the named environment variable says, its output goes to the output
# folder. Then removes the settings and documents the run left, so that the program starts as
# for a new user. Fails when no scene was saved.
save_scene() {
    local variable="$1" filter="$2" file="$home/$3"
    env "$variable=$file" "$writer" --gtest_filter="$filter" >"$output/writer.txt" 2>&1 ||
        { cat "$output/writer.txt"; echo "the scene $3 could not be saved"; exit 1; }
    [ -s "$file" ] || { echo "no scene $3"; exit 1; }
    rm -rf "$home/Documents" "$home/.config"
}

# Starts the program in the background with the arguments; sets pid.
start_program() {
    release_held_input
    "$program" "$@" &
    pid=$!
}

# Waits up to a minute for a window of the started program (pid) whose title matches the
# pattern (by default the plain program title); sets window. Only the program's own windows
# count: one that an instance ended just before still leaves on the display is never taken.
# Fails when the program ends first or no window shows.
wait_for_window() {
    local pattern="${1:-^Kalvex x64\$}"
    window=""
    for _ in $(seq 1 120); do
        window="$(xdotool search --all --pid "$pid" --name "$pattern" 2>/dev/null | head -1 || true)"
        [ -n "$window" ] && return 0
        kill -0 "$pid" 2>/dev/null || { echo "the program ended before its window showed"; exit 1; }
        sleep 0.5
    done
    echo "no window titled '$pattern'"
    exit 1
}

# Focuses the window, presses Ctrl+Q and expects the program to end cleanly.
quit_with_ctrl_q() {
    xdotool windowfocus --sync "$window"
    sleep 0.5
    xdotool key ctrl+q
    # On the shared display of a full run the key now and then reaches no window (the focus
    # is still moving); a program that got it and hangs while quitting fails all the same.
    for _ in $(seq 1 20); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.5
    done
    if kill -0 "$pid" 2>/dev/null; then
        xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window" 2>/dev/null || true
        sleep 0.5
        xdotool key ctrl+q
    fi
    expect_clean_end
}

# Waits up to 30 s for the program to end; it must end with 0. Clears pid.
expect_clean_end() {
    expect_process_end pid 30 "the program"
}

# Waits up to the seconds for the process whose id is in the named variable to end; it must
# end with 0. The variable is cleared once the process is gone; the name says in a failure
# which process it was.
expect_process_end() {
    local -n process_id="$1"
    local seconds="$2" name="$3" status=0
    for _ in $(seq 1 $((seconds * 2))); do
        kill -0 "$process_id" 2>/dev/null || break
        sleep 0.5
    done
    if kill -0 "$process_id" 2>/dev/null; then
        echo "$name did not end within $seconds s"
        exit 1
    fi
    wait "$process_id" || status=$?
    process_id=""
    [ "$status" -eq 0 ] || { echo "$name ended with $status"; exit 1; }
}

# Fails when the program's output files (its console output, its log) report a class template
# it could not load: the framework's and the plug-ins' templates ship with the program.
expect_templates_found() {
    local missing
    missing="$(cat "$@" | grep '^Failed to load template file ' || true)"
    [ -z "$missing" ] || { echo "templates missing:"; echo "$missing"; exit 1; }
}

# The start of a run on a model (uses model and output): the output folder made, a fresh home
# made the current folder, and the model copied into it as model.obj.
home_with_model() {
    mkdir -p "$output"
    new_user_home
    cd "$home"
    cp "$model" "$home/model.obj"
}

# Starts the program in test mode, quiet, with the arguments, and waits for its window (main,
# also window), made 1200 × 900 and focused; its place is read for shot and at, whose pictures
# wait 1 s.
start_in_test_mode() {
    start_program -test -quiet "$@"
    wait_for_window
    sleep 4
    main="$window"
    xdotool windowsize --sync "$main" 1200 900
    sleep 1
    xdotool windowfocus --sync "$main"
    window_geometry
    shot_delay=1
}

# The number of pixels that differ between the same crop (WxH+X+Y) of two pictures; the crops
# are left in the home folder.
changed_in() {
    convert "$1" -crop "$3" +repage "$home/crop-a.png"
    convert "$2" -crop "$3" +repage "$home/crop-b.png"
    compare -metric AE "$home/crop-a.png" "$home/crop-b.png" null: 2>&1 || true
}

# Reads where the window is (X, Y, WIDTH, HEIGHT) for shot and at.
window_geometry() {
    eval "$(xdotool getwindowgeometry --shell "$window")"
}

# Saves the window's picture as <output>/<name>.png after shot_delay seconds (default 0.8), so
# that the last step has been drawn.
shot() {
    sleep "${shot_delay:-0.8}"
    import -window root -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" "$output/$1.png"
}

# Moves the pointer to a place given in the window's own pixels.
at() {
    xdotool mousemove "$((X + $1))" "$((Y + $2))"
}

# In the image browser of a 1200 × 900 window: types the folder into the folder box and drags
# the splitter right of the thumbnail list until two columns of thumbnails show.
show_folder_in_image_browser() {
    at 175 118
    xdotool click 1
    xdotool type --delay 20 "$1"
    xdotool key Return
    sleep 2
    at 92 377
    xdotool mousedown 1
    for step in 1 2 3 4 5; do
        at "$((92 + step * 60))" 377
        sleep 0.1
    done
    xdotool mouseup 1
}

# Writes cube.obj into the current folder: a unit cube of six quads, each face with its own
# square in a 3 by 2 texture layout.
write_uv_cube() {
    {
        echo "v 0 0 0"; echo "v 1 0 0"; echo "v 1 1 0"; echo "v 0 1 0"
        echo "v 0 0 1"; echo "v 1 0 1"; echo "v 1 1 1"; echo "v 0 1 1"
        awk 'BEGIN { for (r = 0; r < 2; ++r) for (c = 0; c < 3; ++c)
            printf "vt %g %g\nvt %g %g\nvt %g %g\nvt %g %g\n", c / 3, r / 2, (c + 1) / 3, r / 2, (c + 1) / 3, (r + 1) / 2, c / 3, (r + 1) / 2 }'
        echo "f 1/1 4/2 3/3 2/4"
        echo "f 5/5 6/6 7/7 8/8"
        echo "f 1/9 2/10 6/11 5/12"
        echo "f 2/13 3/14 7/15 6/16"
        echo "f 3/17 4/18 8/19 7/20"
        echo "f 4/21 1/22 5/23 8/24"
    } >cube.obj
}

#!/usr/bin/env bash
# Starts the program as a new user would (a fresh home folder, so fresh settings, documents
# and logs), waits for its main window, takes a screenshot of it, checks the start-up log,
# then ends it with Ctrl+Q and checks that it shut down cleanly.
# Arguments: the program, the folder for the screenshot. Needs an X display (xvfb-run).
set -euo pipefail
source "$(dirname "$0")/ProgramSteps.sh"
program="$1"
output="$2"
mkdir -p "$output"
new_user_home
cd "$home"
start_program -test -quiet >"$output/console.txt" 2>&1
wait_for_window
# The first paint may come late on a loaded machine: take the picture again until it shows
# more than one colour (bounded).
for _ in $(seq 1 40); do
    sleep 0.5
    import -window "$window" "$output/kalvex-window.png"
    read -r width height colours < <(identify -format '%w %h %k\n' "$output/kalvex-window.png")
    [ "$colours" -gt 1 ] && break
done
echo "screenshot: ${width}x${height}, $colours colours"
[ "$width" -ge 800 ] && [ "$height" -ge 600 ] || { echo "window smaller than 800 x 600"; exit 1; }
[ "$colours" -gt 1 ] || { echo "the window is one flat colour"; exit 1; }

log="$(find "$home" -name kalvex.log | head -1)"
[ -n "$log" ] || { echo "no log file"; exit 1; }
grep -q '^Possible mesh renderer: ' "$log" || { echo "no mesh renderer logged"; exit 1; }
grep -q '^Memory: .*/.*, [0-9]*%$' "$log" || { echo "no memory status logged"; exit 1; }
grep -q '^Plugins in memory:$' "$log" || { echo "no plug-in list logged"; exit 1; }
plugins="$(find "$(dirname "$program")/plugins" -maxdepth 1 -name '*.kvp' | wc -l)"
listed="$(grep -c -P '^\t[0-9]+: ' "$log" || true)"
[ "$listed" -ge "$plugins" ] || { echo "$listed plug-in lines for $plugins plug-ins"; exit 1; }

# A new user's start finds every class template it needs.
expect_templates_found "$output/console.txt" "$log"

# The shader and effect files the program ships are in the new user's data folder.
for file in Effects/texturemixer.bin Shaders/FilterRequirementShaders/NormalOutputFragment.bin; do
    [ -n "$(find "$home" -path "*/data/$file" | head -1)" ] || { echo "no $file in the data folder"; exit 1; }
done

quit_with_ctrl_q
grep -q '^Shutdown, memory used: ' "$log" || { echo "no shut-down line in the log"; exit 1; }
cp "$log" "$output/kalvex.log"
echo "started, showed and quit cleanly"

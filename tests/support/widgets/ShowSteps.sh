# The steps the widget-show checks share, sourced by them (bash, with `set -euo pipefail`):
# ColourWidgetShow started on one set of widgets, its window awaited, and the places of its
# widgets. They use and set the variables show, output, log, pid and window.

source "$(dirname "${BASH_SOURCE[0]}")/../HeldInput.sh"

# Starts the program on the widget set and waits (bounded) until it has printed "ready". The
# window is the one titled "ColourWidgetShow <set>", or the one the second argument (a title
# pattern) names, for a set that is a window of its own.
start_show() {
    release_held_input
    log="$output/signals.txt"
    "$show" "$1" >"$log" 2>"$output/stderr.txt" &
    pid=$!
    trap 'kill $pid 2>/dev/null || true' EXIT
    for _ in $(seq 1 100); do
        grep -q '^ready$' "$log" && break
        kill -0 "$pid" 2>/dev/null || { echo "the program ended early"; cat "$output/stderr.txt"; exit 1; }
        sleep 0.2
    done
    grep -q '^ready$' "$log" || { echo "the program never got ready"; exit 1; }
    window="$(xdotool search --name "${2:-^ColourWidgetShow $1\$}" | head -1)"
    [ -n "$window" ] || { echo "no window"; exit 1; }
    xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
    sleep 0.3
}

# The place of a widget in the window: x y width height.
place() {
    sed -n "s/^place $1 //p" "$log"
}

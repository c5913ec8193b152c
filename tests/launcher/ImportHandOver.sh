#!/usr/bin/env bash
# A second start with a file hands the file to the instance that runs already, as a user
# sending a scan from another program would: the second start ends at once, and the running
# instance raises the question "Send to Kalvex" naming the file, through its port watcher.
# Arguments: the program, the folder for the screenshot. Needs an X display (xvfb-run) and
# xdotool.
set -euo pipefail
program="$1"
output="$2"
mkdir -p "$output"
home="$(mktemp -d)"
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$home"' EXIT
cd "$home"
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DOCUMENTS_DIR="$home/Documents"
unset KALVEX_PLUG_IN_PATH KALVEX_DATA_PATH KALVEX_SETTINGS_PATH KALVEX_WORKING_FILES_PATH
"$program" -quiet &
pid=$!

window=""
for _ in $(seq 1 120); do
    window="$(xdotool search --name '^Kalvex x64$' 2>/dev/null | head -1 || true)"
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || { echo "the program ended before its window showed"; exit 1; }
    sleep 0.5
done
[ -n "$window" ] || { echo "no window titled 'Kalvex x64'"; exit 1; }

scan="$home/sent scan.pqx"
echo "a scan" > "$scan"
timeout 60 "$program" -import "$scan" || { echo "the second start did not end cleanly"; exit 1; }

question=""
for _ in $(seq 1 60); do
    question="$(xdotool search --name '^Send to Kalvex$' 2>/dev/null | head -1 || true)"
    [ -n "$question" ] && break
    sleep 0.5
done
[ -n "$question" ] || { echo "no question 'Send to Kalvex' came up"; exit 1; }
sleep 0.5
import -window "$question" "$output/send-to-kalvex.png" || true
port="$(find "$home" -name fakeCommandPort | head -1)"
[ -n "$port" ] || { echo "no command port"; exit 1; }
[ ! -s "$port" ] || { echo "the request is still in the port:"; cat "$port"; exit 1; }

# Cancel the question, then quit.
xdotool windowfocus --sync "$question" key Escape
for _ in $(seq 1 20); do
    xdotool search --name '^Send to Kalvex$' >/dev/null 2>&1 || break
    sleep 0.5
done
xdotool windowfocus --sync "$window" key ctrl+q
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
echo "the second start handed its file over and the question came up"

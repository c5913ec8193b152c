#!/usr/bin/env bash
# A second start with a file hands the file to the instance that runs already, as a user
# sending a scan from another program would: the second start ends at once without a window
# of its own, and the running instance, told by its port watcher, asks "Send to Kalvex" about
# the file. The running instance is in test mode, where questions are answered Cancel and
# written to the log instead of waiting for a user.
# Arguments: the program. Needs an X display (xvfb-run) and xdotool.
set -euo pipefail
program="$1"
home="$(mktemp -d)"
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$home"' EXIT
cd "$home"
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DOCUMENTS_DIR="$home/Documents"
unset KALVEX_PLUG_IN_PATH KALVEX_DATA_PATH KALVEX_SETTINGS_PATH KALVEX_WORKING_FILES_PATH
"$program" -test -quiet &
pid=$!

window=""
for _ in $(seq 1 120); do
    window="$(xdotool search --name '^Kalvex x64$' 2>/dev/null | head -1 || true)"
    [ -n "$window" ] && break
    kill -0 "$pid" 2>/dev/null || { echo "the program ended before its window showed"; exit 1; }
    sleep 0.5
done
[ -n "$window" ] || { echo "no window titled 'Kalvex x64'"; exit 1; }
log="$(find "$home" -name kalvex.log | head -1)"
[ -n "$log" ] || { echo "no log file"; exit 1; }

scan="$home/sent  scan.pqx"
echo "a scan" > "$scan"
timeout 60 "$program" -import "$scan" || { echo "the second start did not end cleanly"; exit 1; }
[ "$(xdotool search --name '^Kalvex x64$' 2>/dev/null | wc -l)" -eq 1 ] || { echo "the second start opened a window"; exit 1; }

asked=""
for _ in $(seq 1 60); do
    if grep -q -x 'Send to Kalvex: Kalvex has received new data' "$log"; then
        asked=yes
        break
    fi
    sleep 0.5
done
[ -n "$asked" ] || { echo "no question 'Send to Kalvex' in the log"; exit 1; }
grep -q -x -F "$scan" "$log" || { echo "the question does not name the file"; exit 1; }
port="$(find "$home" -name fakeCommandPort | head -1)"
[ -n "$port" ] || { echo "no command port"; exit 1; }
[ ! -s "$port" ] || { echo "the request is still in the port:"; cat "$port"; exit 1; }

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
[ "$status" -eq 0 ] || { echo "exit code $status"; exit 1; }
echo "the second start handed its file over and the running instance asked about it"

#!/usr/bin/env bash
# A second start with a file hands the file to the instance that runs already, as a user
# sending a scan from another program would: the second start ends at once without a window
# of its own, and the running instance, told by its port watcher, asks "Send to Kalvex" about
# the file. The running instance is in test mode, where questions are answered Cancel and
# written to the log instead of waiting for a user.
# Arguments: the program. Needs an X display (xvfb-run) and xdotool.
set -euo pipefail
source "$(dirname "$0")/ProgramSteps.sh"
program="$1"
new_user_home
cd "$home"
start_program -test -quiet
wait_for_window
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

quit_with_ctrl_q
echo "the second start handed its file over and the running instance asked about it"

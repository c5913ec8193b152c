#!/usr/bin/env bash
# Two starts as a new user would make them (a fresh home and working folder): the first
# instance opens its window; a second start with `-import` hands its file to the first and
# ends with 0 within a few seconds, without a window; the first instance then shows the
# question about the file (a log line, since `-test` makes every box non-interactive); Ctrl+Q
# ends the first instance with 0 and its window layout written to "ui.sav".
# Arguments: the program. Needs an X display (xvfb-run) and xdotool.
set -euo pipefail
source "$(dirname "$0")/ProgramSteps.sh"
program="$1"
new_user_home
second=""
# The second instance goes too, by its process id (the first one is pid).
trap 'if [ -n "$second" ]; then kill "$second" 2>/dev/null || true; fi; end_test' EXIT
mkdir -p "$home/work"
cd "$home/work"

start_program -test -quiet
wait_for_window
log="$(find "$home" -name kalvex.log | head -1)"
[ -n "$log" ] || { echo "no log file"; exit 1; }

# The second start hands the file over and ends without a window of its own.
touch "$home/work/x.pqx"
"$program" -test -import x.pqx &
second=$!
expect_process_end second 10 "the second instance"
windows="$(xdotool search --name '^Kalvex x64$' 2>/dev/null | wc -l)"
[ "$windows" -eq 1 ] || { echo "$windows windows titled 'Kalvex x64'"; exit 1; }

# The first instance's command-port reader takes the request and asks what to do with the
# file (a line in its log), and the port is empty again.
for _ in $(seq 1 20); do
    grep -q -x -F "$home/work/x.pqx" "$log" && break
    sleep 0.5
done
grep -q -x -F "$home/work/x.pqx" "$log" || { echo "the first instance's log does not name the file"; exit 1; }
port="$(find "$home" -name fakeCommandPort | head -1)"
[ ! -s "$port" ] || { echo "the request is still in the port:"; cat "$port"; exit 1; }

quit_with_ctrl_q
[ -n "$(find "$home" -name ui.sav)" ] || { echo "no ui.sav written"; exit 1; }
echo "handed the file to the running instance; it quit cleanly and kept its layout"

#!/usr/bin/env bash
# Two starts as a new user would make them (a fresh home and working folder): the first
# instance opens its window; a second start with `-import` hands its file to the first and
# ends with 0 within a few seconds, without a window; the first instance then shows the
# question about the file (a log line, since `-test` makes every box non-interactive); Ctrl+Q
# ends the first instance with 0 and its window layout written to "ui.sav". All the while an
# instance of another user's data folder (a home of its own) runs beside them: it is neither
# taken for the first instance nor sent the file.
# Arguments: the program. Needs an X display (xvfb-run) and xdotool.
set -euo pipefail
source "$(dirname "$0")/ProgramSteps.sh"
program="$1"
new_user_home
second=""
bystander=""
elsewhere="$(mktemp -d)"
# The second instance and the bystander go too, by their process ids (the first one is pid).
trap 'for p in "$second" "$bystander"; do if [ -n "$p" ]; then kill "$p" 2>/dev/null || true; fi; done; rm -rf "$elsewhere"; end_test' EXIT
mkdir -p "$home/work"
cd "$home/work"

# The bystander: the same program with a data folder of its own, started first.
(cd "$elsewhere" && HOME="$elsewhere" XDG_CONFIG_HOME="$elsewhere/.config" XDG_DOCUMENTS_DIR="$elsewhere/Documents" \
    exec "$program" -test -quiet) &
bystander=$!
pid="$bystander"
wait_for_window
bystander_window="$window"
pid=""

# The first instance: its own window beside the bystander's, and a log of its own name.
start_program -test -quiet
wait_for_window
[ "$window" != "$bystander_window" ] || { echo "the first instance showed no window beside the bystander"; exit 1; }
log="$(find "$home" -name kalvex.log | head -1)"
[ -n "$log" ] || { echo "no log file kalvex.log: the start was taken for a second instance"; find "$home" -name '*.log'; exit 1; }

# The second start hands the file over and ends without a window of its own.
touch "$home/work/x.pqx"
"$program" -test -import x.pqx &
second=$!
expect_process_end second 10 "the second instance"
windows="$(xdotool search --name '^Kalvex x64$' 2>/dev/null | wc -l)"
[ "$windows" -eq 2 ] || { echo "$windows windows titled 'Kalvex x64', not the first's and the bystander's"; exit 1; }

# The first instance's command-port reader takes the request and asks what to do with the
# file (a line in its log), and the port is empty again.
for _ in $(seq 1 20); do
    grep -q -x -F "$home/work/x.pqx" "$log" && break
    sleep 0.5
done
grep -q -x -F "$home/work/x.pqx" "$log" || { echo "the first instance's log does not name the file"; exit 1; }
port="$(find "$home" -name fakeCommandPort | head -1)"
[ ! -s "$port" ] || { echo "the request is still in the port:"; cat "$port"; exit 1; }
[ -z "$(find "$elsewhere" -name 'kalvex*.log' -exec grep -l -F x.pqx {} +)" ] || { echo "the bystander was sent the file"; exit 1; }
kill "$bystander"
wait "$bystander" 2>/dev/null || true
bystander=""

quit_with_ctrl_q
[ -n "$(find "$home" -name ui.sav)" ] || { echo "no ui.sav written"; exit 1; }
echo "handed the file to the running instance; it quit cleanly and kept its layout"

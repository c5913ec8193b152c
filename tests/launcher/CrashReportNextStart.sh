#!/usr/bin/env bash
# The crash path as a new user meets it (a fresh home): the running program is ended by
# SIGSEGV; its log ends with "System exception" and one report is left in the private crash
# folder. The next start counts the crash ("CrashCount" 1 in the settings) and tells of it
# once (a log line, since `-test` makes every box non-interactive), then quits with Ctrl+Q. A
# start with `-donthandleexceptions` that crashes writes no report. The crashed session's log
# is kept as one crash log; a clean session's log is never filed as one.
# Arguments: the program. Needs an X display (xvfb-run) and xdotool.
set -euo pipefail
source "$(dirname "$0")/ProgramSteps.sh"
program="$1"
new_user_home
export XDG_DATA_HOME="$home/.local/share"
cd "$home"
message='An unknown error has occurred while performing the operation.'

# Starts the program with the arguments and waits for its window; sets pid and window.
start() {
    start_program "$@"
    wait_for_window
    # The usage module starts after the window shows: wait for the event loop's first lines.
    sleep 2
}

# Ends the running program by SIGSEGV and checks that it died of it.
crash() {
    kill -SEGV "$pid"
    status=0
    wait "$pid" || status=$?
    pid=""
    [ "$status" -eq $((128 + 11)) ] || { echo "exit status $status, not SIGSEGV"; exit 1; }
}

reports() {
    find "$home" -name 'kalvex-crash*' -type f | sort
}

start -test -quiet
crash
log="$(find "$home" -name kalvex.log | head -1)"
[ -n "$log" ] || { echo "no log file"; exit 1; }
[ "$(tail -c 17 "$log")" = "System exception" ] || { echo "the log does not end with 'System exception'"; tail -3 "$log"; exit 1; }
[ "$(reports | wc -l)" -eq 1 ] || { echo "not one report:"; reports; exit 1; }
report="$(reports)"
[ "$(stat -c %a "$(dirname "$report")")" = 700 ] || { echo "the crash folder is not private"; exit 1; }
[ "$(stat -c %a "$report")" = 600 ] || { echo "the report is not private"; exit 1; }
grep -q '^Signal: 11 SIGSEGV$' "$report" || { echo "no signal in the report"; cat "$report"; exit 1; }
grep -q '^Backtrace:$' "$report" || { echo "no backtrace in the report"; exit 1; }

start -test -quiet
for _ in $(seq 1 60); do
    grep -q "$message" "$log" && break
    sleep 0.5
done
[ "$(grep -c "$message" "$log")" -eq 1 ] || { echo "the crash was not told once"; cat "$log"; exit 1; }
settings="$(find "$home/.config" -name 'Kalvex-*.conf' | head -1)"
[ -n "$settings" ] || { echo "no settings file"; exit 1; }
grep -q '^CrashCount=1$' "$settings" || { echo "the crash was not counted"; cat "$settings"; exit 1; }
quit_with_ctrl_q
[ "$(reports | wc -l)" -eq 1 ] || { echo "a clean run wrote a report"; reports; exit 1; }
# The crashed session's log was kept as a crash log by the next start; the clean session that
# followed is not filed as one by the start after it.
crash_logs() {
    find "$home" -name 'crash_*.log' -type f | wc -l
}
[ "$(crash_logs)" -eq 1 ] || { echo "the crashed session's log was not kept as a crash log"; exit 1; }
start -test -quiet
quit_with_ctrl_q
[ "$(crash_logs)" -eq 1 ] || { echo "a clean session was filed as a crash"; find "$home" -name 'crash_*.log'; exit 1; }

start -test -quiet -donthandleexceptions
crash
[ "$(reports | wc -l)" -eq 1 ] || { echo "a report without exception handling:"; reports; exit 1; }
echo "crash reported, counted and told once; nothing written without exception handling"

#!/usr/bin/env bash
# The crash path as a new user meets it (a fresh home): the running program is ended by
# SIGSEGV; its log ends with "System exception" and one report is left in the private crash
# folder. The next start counts the crash ("CrashCount" 1 in the settings) and tells of it
# once (a log line, since `-test` makes every box non-interactive), then quits with Ctrl+Q. A
# start with `-donthandleexceptions` that crashes writes no report.
# Arguments: the program. Needs an X display (xvfb-run) and xdotool.
set -euo pipefail
program="$1"
home="$(mktemp -d)"
pid=0
# Ends what this script started, by process id (0: nothing running).
cleanup() {
    [ "$pid" -gt 0 ] && kill "$pid" 2>/dev/null || true
    rm -rf "$home"
}
trap cleanup EXIT
cd "$home"
export HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share"
unset KALVEX_PLUG_IN_PATH KALVEX_DATA_PATH KALVEX_SETTINGS_PATH KALVEX_WORKING_FILES_PATH
message='An unknown error has occurred while performing the operation.'

# Starts the program with the arguments and waits for its window; sets pid and window.
start() {
    "$program" "$@" &
    pid=$!
    window=""
    for _ in $(seq 1 120); do
        window="$(xdotool search --name '^Kalvex x64$' 2>/dev/null | head -1 || true)"
        [ -n "$window" ] && break
        kill -0 "$pid" 2>/dev/null || { echo "the program ended before its window showed"; exit 1; }
        sleep 0.5
    done
    [ -n "$window" ] || { echo "no window titled 'Kalvex x64'"; exit 1; }
    # The usage module starts after the window shows: wait for the event loop's first lines.
    sleep 2
}

# Ends the running program by SIGSEGV and checks that it died of it.
crash() {
    kill -SEGV "$pid"
    status=0
    wait "$pid" || status=$?
    pid=0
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
xdotool windowfocus --sync "$window"
sleep 0.5
xdotool key ctrl+q
status=0
wait "$pid" || status=$?
pid=0
[ "$status" -eq 0 ] || { echo "exit code $status after Ctrl+Q"; exit 1; }
[ "$(reports | wc -l)" -eq 1 ] || { echo "a clean run wrote a report"; reports; exit 1; }

start -test -quiet -donthandleexceptions
crash
[ "$(reports | wc -l)" -eq 1 ] || { echo "a report without exception handling:"; reports; exit 1; }
echo "crash reported, counted and told once; nothing written without exception handling"

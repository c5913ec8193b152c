#!/usr/bin/env bash
# Starts a copy of the program from a folder without plug-ins: without a mesh renderer the
# start must fail with a non-zero exit code and say why in the log.
# Arguments: the program, the folder of the framework library.
set -euo pipefail
source "$(dirname "$0")/ProgramSteps.sh"
program="$1"
library="$2"
new_user_home
mkdir -p "$home/bin"
cp "$program" "$(dirname "$program")/AppRes.xml" "$home/bin/"
export LD_LIBRARY_PATH="$library${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
status=0
timeout 60 "$home/bin/kalvex" -test -quiet || status=$?
[ "$status" -ne 0 ] && [ "$status" -ne 124 ] || { echo "exit code $status"; exit 1; }
log="$(find "$home" -name kalvex.log | head -1)"
grep -q 'Renderer plugin not found, exiting' "$log" || { echo "the log does not name the missing renderer"; exit 1; }
echo "refused to start without a renderer (exit code $status)"

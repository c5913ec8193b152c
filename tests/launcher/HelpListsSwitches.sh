#!/bin/sh
# Runs the program with a help switch and checks that it lists its switches on standard
# output, nothing on standard error, and ends with 0 at once, without opening its window (a
# window would keep it running until the time limit).
# Usage: HelpListsSwitches.sh <program> <switch>
program=$1
switch=$2
output=$(mktemp)
errors=$(mktemp)
trap 'rm -f "$output" "$errors"' EXIT
timeout 60 "$program" "$switch" >"$output" 2>"$errors"
status=$?
if [ "$status" -ne 0 ]; then
    echo "exit code $status"
    exit 1
fi
# An answer says nothing else: no switch or log lines on standard error.
if [ -s "$errors" ]; then
    echo "standard error:"
    cat "$errors"
    exit 1
fi
for expected in 'Usage: kalvex' '  -cutid ' '  -import <file> ' '  -help '; do
    if ! grep -qF -- "$expected" "$output"; then
        echo "missing \"$expected\" in:"
        cat "$output"
        exit 1
    fi
done
if grep -q 'Unknown command line switch' "$output"; then
    echo "the switch was not known"
    exit 1
fi
cat "$output"

#!/bin/sh
# Runs the program with one informational switch and checks that standard output is exactly
# the expected answer (a pattern) and that the program ends with 0.
# Usage: AnswersOnStandardOutput.sh <program> <switch> <extended regular expression>
program=$1
switch=$2
pattern=$3
output=$(mktemp)
errors=$(mktemp)
trap 'rm -f "$output" "$errors"' EXIT
"$program" "$switch" >"$output" 2>"$errors"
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
# One line, ended by a line feed, matching the pattern.
if [ "$(wc -l <"$output")" -ne 1 ] || [ "$(tail -c 1 "$output" | od -An -c | tr -d ' ')" != '\n' ] ||
    ! grep -Eqx "$pattern" "$output"; then
    echo "unexpected output:"
    od -c "$output"
    exit 1
fi
cat "$output"

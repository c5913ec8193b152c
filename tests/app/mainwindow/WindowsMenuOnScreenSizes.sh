#!/usr/bin/env bash
# Runs the Windows menu's on-screen check on a screen of 1024 x 768 and one of 1600 x 1000.
set -u
status=0
for size in 1024x768 1600x1000; do
    if ! xvfb-run -a -s "-screen 0 ${size}x24 -noreset" "$1" --gtest_filter='WindowsMenuOnScreen.*'; then
        echo "FAILED on a screen of $size"
        status=1
    fi
done
exit $status

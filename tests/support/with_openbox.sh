#!/usr/bin/env bash
# Runs a command on the X display of the environment under the openbox window manager,
# started first and stopped afterwards: pages then get their frames, focus and stacking
# as on a desktop.
set -u
openbox --sm-disable >/dev/null 2>&1 &
wm=$!
# Ready once it has claimed the screen.
for _ in $(seq 100); do
    if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; then
        break
    fi
    sleep 0.1
done
"$@"
status=$?
kill "$wm" 2>/dev/null
wait "$wm" 2>/dev/null
exit $status

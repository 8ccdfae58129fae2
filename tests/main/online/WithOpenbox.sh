#!/bin/sh
# Runs a test program under the window manager given first, on the X display of the
# caller, and stops the window manager afterwards. The program's exit status is kept.
wm="$1"
shift
"$wm" >/dev/null 2>&1 &
wm_pid=$!
sleep 1
"$@"
status=$?
kill "$wm_pid" 2>/dev/null
wait "$wm_pid" 2>/dev/null
exit $status

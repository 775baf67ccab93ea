#!/usr/bin/env bash
# Runs a command on a virtual X display with a window manager, as a person's desktop has one:
# windows are mapped, framed and given the atoms JUCE expects. Tests of what is on screen (which
# windows are mapped) need this; a bare Xvfb would show them what no desktop shows.
# Usage: scripts/with-desktop.sh COMMAND [ARGS...]
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 COMMAND [ARGS...]" >&2; exit 2; }

# Inside the display: start openbox, wait until it has announced itself on the root window, run
# the command, and take openbox down with the display.
inner='openbox >/dev/null 2>&1 &
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
    sleep 0.05
done
exec "$@"'
exec xvfb-run -a -s "-screen 0 1920x1200x24" bash -c "$inner" desktop "$@"

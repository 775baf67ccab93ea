#!/usr/bin/env bash
# Runs a command on a virtual X display with a window manager, as a person's desktop has one:
# windows are mapped, framed and given the atoms JUCE expects. Tests of what is on screen (which
# windows are mapped) need this; a bare Xvfb would show them what no desktop shows.
# Usage: scripts/with-desktop.sh COMMAND [ARGS...]
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: $0 COMMAND [ARGS...]" >&2; exit 2; }

# Inside the display: start openbox and an XSETTINGS daemon that gives the desktop's theme and
# scale (1, what JUCE reads there without it), wait until both have announced themselves, run the
# command, and take both down with the display. Without these settings every process that starts
# JUCE's desktop asks gsettings for them in forked children, which allocate before they run the
# program; in a sanitized build such a child can stop for good on a lock of the runtime that
# another thread held at the fork, and spins on the machine's cores after its test has ended.
inner='openbox >/dev/null 2>&1 &
settings="$(mktemp)"
printf "Net/ThemeName \"Adwaita\"\nGdk/WindowScalingFactor 1\n" >"$settings"
xsettingsd -c "$settings" >/dev/null 2>&1 &
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" \
        && dump_xsettings 2>/dev/null | grep -q WindowScalingFactor && break
    sleep 0.05
done
rm -f "$settings"
exec "$@"'
exec xvfb-run -a -s "-screen 0 1920x1200x24" bash -c "$inner" desktop "$@"

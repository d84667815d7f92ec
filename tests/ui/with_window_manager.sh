#!/usr/bin/env bash
# Runs a command on the current display with a window manager, as a desktop
# has one: with_window_manager.sh COMMAND... Starts openbox, waits until it
# manages the screen, runs the command and stops the window manager again.
set -euo pipefail
openbox >/dev/null 2>&1 &
manager=$!
trap 'kill "$manager" 2>/dev/null || true; wait "$manager" 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do
  if xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then break; fi
  sleep 0.05
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || { echo "with_window_manager: openbox did not start" >&2; exit 1; }
QUARRY_WINDOW_MANAGER=1 "$@"

#!/usr/bin/env bash
# Runs a command on a private X server (Xvfb) with a window manager (openbox), as a user's
# desktop would: with_x11.sh COMMAND [ARGS...]. Both are stopped when the command ends.
# ORVELA_X11_SCREEN sets the screen (WIDTHxHEIGHTxDEPTH, 1280x900x24 when unset).
set -uo pipefail
fdfile=$(mktemp)
screen=${ORVELA_X11_SCREEN:-1280x900x24}
if ! [[ $screen =~ ^[0-9]+x[0-9]+x[0-9]+$ ]]; then
  echo "with_x11: ORVELA_X11_SCREEN must be WIDTHxHEIGHTxDEPTH" >&2
  exit 2
fi
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp 3>"$fdfile" >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$fdfile" ] && break; sleep 0.1; done
display=":$(head -n1 "$fdfile")"
rm -f "$fdfile"
if [ "$display" = ":" ]; then
  echo "with_x11: Xvfb did not start" >&2
  kill "$xvfb" 2>/dev/null
  exit 1
fi
DISPLAY=$display openbox >/dev/null 2>&1 &
wm=$!
sleep 0.5
DISPLAY=$display QT_QPA_PLATFORM=xcb "$@"
status=$?
kill "$wm" "$xvfb" 2>/dev/null
wait "$wm" "$xvfb" 2>/dev/null
exit $status

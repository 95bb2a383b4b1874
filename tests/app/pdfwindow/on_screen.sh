#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# on_screen.sh WIDTHxHEIGHT COMMAND...: runs COMMAND in an X server of its own whose screen is
# that size, as a laptop's or a tablet's, under a window manager that frames its windows, so
# that a window's tests see the screen and the title bars a user would.
set -euo pipefail
size=${1:?usage: on_screen.sh WIDTHxHEIGHT COMMAND...}
shift
work=$(mktemp -d)
xvfb_pid=
wm_pid=
cleanup() {
  [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
. "$(dirname "$0")/../../../scripts/lib/private_display.sh"
start_private_display "$work" "$size"
# The window manager's own settings stay out of the user's home.
export XDG_CONFIG_HOME=$work/config XDG_CACHE_HOME=$work/cache
openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
for _ in $(seq 100); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
if ! xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; then
  echo "openbox did not start:" >&2
  cat "$work/openbox.log" >&2
  exit 1
fi
export QT_QPA_PLATFORM=xcb BOOKLET_SCREEN=$size
"$@"

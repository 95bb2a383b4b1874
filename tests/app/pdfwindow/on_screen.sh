#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# on_screen.sh WIDTHxHEIGHT COMMAND...: runs COMMAND in an X server of its own whose screen is
# that size, as a laptop's or a tablet's, so that a window's tests see the screen a user would.
set -euo pipefail
size=${1:?usage: on_screen.sh WIDTHxHEIGHT COMMAND...}
shift
work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
. "$(dirname "$0")/../../../scripts/lib/private_display.sh"
start_private_display "$work" "$size"
export QT_QPA_PLATFORM=xcb BOOKLET_SCREEN=$size
"$@"

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The real program read by a screen reader: in an X server of its own, on a private session bus
# with an accessibility bus (at-spi-bus-launcher), the page count is typed and the step
# sentences, the page lists with their labels and the buttons' names are read back over AT-SPI
# (screen_reader.py), as Orca would read them.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
if [ "${1:-}" = --on-bus ]; then
  # On the private session bus: the accessibility bus, the program, and the reading.
  program=$2 work=$3
  export XDG_RUNTIME_DIR=$work/runtime
  /usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/atspi.log" 2>&1 &
  launcher=$!
  # Qt speaks over AT-SPI only once it hears that a screen reader is on; this says so at once.
  QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" >"$work/app.log" 2>&1 &
  app=$!
  status=0
  if ! /usr/bin/python3 "$here/screen_reader.py" wait; then
    echo "screen reader: the main window never came onto the accessibility bus" >&2
    status=1
  else
    window=$(xdotool search --onlyvisible --name '^Moravel\. ' | head -n1)
    # No window manager gives the window the keyboard: a click into the page count first.
    xdotool mousemove --window "$window" 300 21 click 1
    # 17 pages, 2 per side: 3 blank pages, 20 pages on 5 sheets.
    /usr/bin/python3 "$here/screen_reader.py" read 17 3 20 5 \
      "20,1,18,3,16,5,14,7,12,9" "10,11,8,13,6,15,4,17,2,19" || status=1
  fi
  kill "$app" "$launcher" 2>/dev/null || true
  wait "$app" 2>/dev/null || true
  [ "$status" -eq 0 ] || cat "$work/app.log" >&2
  exit "$status"
fi

program=${1:?usage: screen_reader.sh PATH-TO-booklet-planner}
for tool in Xvfb xdotool dbus-run-session /usr/libexec/at-spi-bus-launcher; do
  command -v "$tool" >/dev/null ||
    { echo "screen reader: $tool is missing (scripts/deps test installs it)" >&2; exit 1; }
done
/usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
  { echo "screen reader: python3-gi or gir1.2-atspi-2.0 is missing (scripts/deps test)" >&2; exit 1; }

work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

. "$here/../../scripts/lib/private_display.sh"
start_private_display "$work" || exit 1
mkdir -m 700 "$work/runtime"
# Sealed off from the machine, as in e2e.sh: no settings of the user's, no print server, and an
# empty inbox.
mkdir -p "$work/home" "$work/config" "$work/config-dirs" "$work/data" "$work/cache"
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_CONFIG_DIRS=$work/config-dirs \
  XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache CUPS_SERVER=$work/no-print-server.sock \
  BOOKLET_INBOX=$work/inbox
unset LPDEST PRINTER AT_SPI_BUS_ADDRESS
dbus-run-session -- "$0" --on-bus "$program" "$work"
echo "screen reader: passed"

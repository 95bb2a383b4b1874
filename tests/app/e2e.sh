#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Drives the real program in a real X server: types a page count, presses the copy button of the
# first page list and reads the system clipboard; chooses 4 pages per side, opens the reprint
# window, asks for the sheet of a page, copies it and reads the clipboard again; closes the
# window with Alt+В and ends the program with Esc. Then starts it again with a PDF named on the
# command line: the PDF window opens from the program's module, and the count and the lists are
# the document's.
set -euo pipefail

program=${1:?usage: e2e.sh PATH-TO-booklet-planner}
for tool in Xvfb xdotool xclip qpdf; do
  command -v "$tool" >/dev/null || { echo "e2e: $tool is missing (scripts/deps test installs it)" >&2; exit 1; }
done

work=$(mktemp -d)
# A session bus of nobody's and an empty inbox: the program runs alone, as without a desktop
# session, whatever session the tests run in.
export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-session-bus BOOKLET_INBOX=$work/inbox
xvfb_pid= app_pid=
cleanup() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

. "$(dirname "$0")/../../scripts/lib/private_display.sh"
start_private_display "$work" || exit 1
# The Russian keyboard a user of this window has: Alt+В is then a key of the keymap. Left to
# xdotool, a key missing from the keymap is bound for an instant and unbound again, and a program
# busy at that instant reads the key against the keymap without it.
setxkbmap -layout ru || { echo "e2e: setxkbmap could not load the Russian layout" >&2; exit 1; }

mkdir -m 700 "$work/runtime"
# Sealed off from the machine: no settings or saved print of the user's, and no print server
# (the PDF window lists printers as it opens).
mkdir -p "$work/home" "$work/config" "$work/config-dirs" "$work/data" "$work/cache"
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_CONFIG_DIRS=$work/config-dirs \
  XDG_DATA_HOME=$work/data XDG_CACHE_HOME=$work/cache CUPS_SERVER=$work/no-print-server.sock
unset LPDEST PRINTER
XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb "$program" >"$work/app.log" 2>&1 &
app_pid=$!

fail() { echo "e2e: $*" >&2; cat "$work/app.log" >&2; exit 1; }

# Prints the id of the shown window whose title matches $1, once it is there.
wait_for_window() {
  local id=
  for _ in $(seq 300); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1) && [ -n "$id" ] && break
    sleep 0.1
  done
  [ -n "$id" ] && echo "$id"
}

window=$(wait_for_window '^Moravel\. ') || fail "the main window never appeared"

# No window manager gives the window the keyboard: click into the page-count edit first. The
# program handles X events in the order they come, so the keys and the click land in turn.
xdotool mousemove --window "$window" 300 21 click 1
xdotool type --delay 50 17
# The copy button sits at the right end of the first page list (client 9,252, 571 wide).
xdotool mousemove --window "$window" 571 262 click 1

# Waits until the clipboard holds $1.
expect_clipboard() {
  local copied=
  for _ in $(seq 300); do
    copied=$(xclip -o -selection clipboard 2>/dev/null || true)
    [ "$copied" = "$1" ] && return 0
    sleep 0.1
  done
  fail "clipboard holds '$copied', expected '$1'"
}
expect_clipboard "20,1,18,3,16,5,14,7,12,9"

# 4 pages per side: from the count, Tab reaches the chosen item, and Right chooses the next.
xdotool mousemove --window "$window" 300 21 click 1
xdotool key Tab Right
# The reprint button (client 8,382, 43 by 28) opens the reprint window modally.
xdotool mousemove --window "$window" 29 396 click 1
reprint=$(wait_for_window '^Дополнительно$') || fail "the reprint window never appeared"
# Into the page number (client 6,15, 54 by 22): page 9 of 24 pages at 4 per side.
xdotool mousemove --window "$reprint" 20 26 click 1
xdotool key End BackSpace
xdotool type --delay 50 9
# The copy button at the right end of the list (client 64,16, 286 wide).
xdotool mousemove --window "$reprint" 340 26 click 1
expect_clipboard "22,3,16,9,4,21,10,15"

# Alt+В presses the close button; the main window is then the one that takes the keys.
xdotool key alt+Cyrillic_ve
for _ in $(seq 300); do
  xdotool search --onlyvisible --name '^Дополнительно$' >/dev/null 2>&1 || break
  sleep 0.1
done
xdotool search --onlyvisible --name '^Дополнительно$' >/dev/null 2>&1 &&
  fail "Alt+В did not close the reprint window"
xdotool mousemove --window "$window" 300 21 click 1

# Esc anywhere presses the exit button, which ends the program.
xdotool key Escape
for _ in $(seq 300); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && fail "Esc did not end the program"
status=0
wait "$app_pid" || status=$?
app_pid=
[ "$status" -eq 0 ] || fail "the program exited with $status"

# A PDF of $2 A4 pages, each showing its number; qpdf writes the cross-reference table.
make_pdf() {
  local pages=$2 p kids=
  for p in $(seq "$pages"); do kids="$kids $((2 * p + 1)) 0 R"; done
  {
    echo "%PDF-1.4"
    echo "1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj"
    echo "2 0 obj << /Type /Pages /Count $pages /Kids [$kids ] >> endobj"
    for p in $(seq "$pages"); do
      local text="BT /F1 360 Tf 120 300 Td ($p) Tj ET"
      echo "$((2 * p + 1)) 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842]" \
        "/Resources << /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>" \
        "/Contents $((2 * p + 2)) 0 R >> endobj"
      echo "$((2 * p + 2)) 0 obj << /Length ${#text} >> stream"
      echo "$text"
      echo "endstream endobj"
    done
    echo "trailer << /Root 1 0 R >>"
    echo "%%EOF"
  } >"$1.raw"
  qpdf --warning-exit-0 --no-warn "$1.raw" "$1"
}
make_pdf "$work/report.pdf" 17

XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb "$program" "$work/report.pdf" >"$work/app.log" 2>&1 &
app_pid=$!
window=$(wait_for_window '^Moravel\. ') || fail "the main window never appeared with a PDF named"
wait_for_window '^report\.pdf — документ PDF$' >/dev/null || fail "the PDF window never appeared"
# 17 pages, 2 per side: 3 blank pages, 20 pages on 5 sheets.
xclip -selection clipboard </dev/null
# With no window manager the PDF window may lie over the main window; bring the main one up.
xdotool windowraise "$window"
xdotool mousemove --window "$window" 571 262 click 1
expect_clipboard "20,1,18,3,16,5,14,7,12,9"
kill "$app_pid"
wait "$app_pid" 2>/dev/null || true
app_pid=
echo "e2e: passed"

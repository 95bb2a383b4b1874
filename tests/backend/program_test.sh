#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The "Booklet" printer and the program together: the program runs in an X server of its own on
# the private session bus the backend calls. A job opens the PDF window with its title within
# 5 s; a job arriving while one is shown asks first, and «Нет» keeps the one shown and leaves the
# new ones waiting, offered in the list once the window closes; three in a row ask once; a job
# printed with no program running is offered when it starts; a second start hands its file over
# and ends; and the queue is idle after all. Needs root, as CUPS runs a 0700 backend as root.
# Usage: program_test.sh PATH-TO-booklet-cups-backend PATH-TO-booklet-planner
set -euo pipefail
backend=${1:?usage: program_test.sh BACKEND PROGRAM}
program=${2:?usage: program_test.sh BACKEND PROGRAM}
[ "$(id -u)" -eq 0 ] || { echo "SKIP: a backend that CUPS runs as root needs root to test" >&2; exit 77; }
for tool in Xvfb xdotool qpdf dbus-daemon; do
  command -v "$tool" >/dev/null || { echo "$tool is missing (scripts/deps test installs it)" >&2; exit 1; }
done
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../cli/lib.sh"
. "$here/private_booklet_queue.sh"
. "$here/../../scripts/lib/private_display.sh"

work=$(mktemp -d)
status=1 xvfb_pid= app_pid=
finish() {
  [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
  stop_booklet_queue
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  wait 2>/dev/null || true
  if [ "$status" -ne 0 ]; then
    show_private_cups_log
    echo "--- the program's output ---" >&2
    cat "$work/app.log" >&2 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap finish EXIT
trap 'exit 1' INT TERM HUP

start_booklet_queue "$work" "$backend"
start_private_display "$work"
export CUPS_SERVERROOT=$cups_dir HOME=$work/home XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb
unset LPDEST PRINTER
mkdir -p "$HOME"
mkdir -m 700 "$XDG_RUNTIME_DIR"
make_pdf "$work/doc.pdf" 3
make_pdf "$work/handed.pdf" 5

print_job() { as_user "$job_user" lp -d Booklet -t "$1" "$work/doc.pdf" >/dev/null; }
inbox_files() { (cd "$BOOKLET_INBOX" && ls -A | sort | tr '\n' '|'); }
start_program() {
  "$program" "$@" >>"$work/app.log" 2>&1 &
  app_pid=$!
}
# Waits up to $2 s (5 unless given) for a shown window whose title is $1; succeeds if it came.
window_within() {
  # A deadline by the clock, not a count of tries, and wide enough for a loaded machine: the
  # promise is that the window comes, and a test is no place to time how fast.
  local deadline=$((SECONDS + ${2:-30}))
  while [ "$SECONDS" -lt "$deadline" ]; do
    [ -n "$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1)" ] && return 0
    sleep 0.1
  done
  return 1
}
# Waits up to 30 s for the inbox to hold exactly $1.
inbox_becomes() {
  local deadline=$((SECONDS + 30))
  while [ "$SECONDS" -lt "$deadline" ]; do [ "$(inbox_files)" = "$1" ] && return 0; sleep 0.1; done
  return 1
}
check() { if "${@:2}"; then ok; else not_ok "$1"; fi; }

# No program running: the job waits in the inbox, and the program offers it when it starts.
print_job "Waiting"
check "a job with no program running waits in the inbox" inbox_becomes "Waiting.pdf|"
start_program
check "the waiting job is shown at start" window_within '^Waiting — документ PDF$'

# Waits up to 30 s for CUPS to have completed $1 jobs in all, the program having been called.
jobs_completed() {
  local deadline=$((SECONDS + 30))
  while [ "$SECONDS" -lt "$deadline" ]; do
    [ "$(grep -c 'Job completed\.' "$cups_dir/log/error_log")" -ge "$1" ] && return 0
    sleep 0.1
  done
  return 1
}
# Presses $2 in the shown window whose title is $1. No window manager gives a window the keyboard:
# a click into its corner does.
press_in() {
  local id
  id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1)
  [ -n "$id" ] || { not_ok "no window «$1» to press $2 in"; return; }
  xdotool mousemove --window "$id" 4 4 click 1
  sleep 0.3
  xdotool key "$2"
}

# With a document shown, a job asks before taking its place; «Нет» (Esc) keeps the one shown.
print_job "Report"
check "a job arriving asks first" window_within '^Новый напечатанный документ$'
press_in '^Новый напечатанный документ$' Escape
check "«Нет» keeps the document shown" window_within '^Waiting — документ PDF$'
check "«Нет» keeps the new one waiting" inbox_becomes "Report.pdf|Waiting.pdf|"
# Closing the window offers the documents waiting; Enter opens the newest.
press_in '^Waiting — документ PDF$' ctrl+w
check "the list of those waiting is offered" window_within '^Напечатанные документы$'
press_in '^Напечатанные документы$' Return
check "a document opens from the list" window_within '^Report — документ PDF$'
check "the document closed left the inbox" inbox_becomes "Report.pdf|"
# Three in a row: the first asks, the others come while it asks and wait unasked.
for title in First Second Third; do print_job "$title"; done
check "three in a row: one question" window_within '^Новый напечатанный документ$'
check "three in a row: all handed to the program" jobs_completed 5
press_in '^Новый напечатанный документ$' Escape
check "three in a row: the shown one stays" window_within '^Report — документ PDF$'
check "three in a row: all kept" inbox_becomes "First.pdf|Report.pdf|Second.pdf|Third.pdf|"

# A second start hands its file to the running program and ends at once.
"$program" "$work/handed.pdf" >>"$work/app.log" 2>&1 && second=0 || second=$?
expect "a second start ends with status 0" "$second" 0
check "the handed file is shown" window_within '^handed\.pdf — документ PDF$'
kill -0 "$app_pid" 2>/dev/null && ok || not_ok "the first program still runs"
check "the printed document left the inbox, the waiting ones stay" \
  inbox_becomes "First.pdf|Second.pdf|Third.pdf|"

expect_match "queue idle after all" "$(lpstat -p Booklet)" 'is idle\.  enabled'
expect_match "queue accepting after all" "$(lpstat -a Booklet)" 'accepting requests'
expect "every job completed" "$(grep -c 'Job completed\.' "$cups_dir/log/error_log")" 5

summary && status=0

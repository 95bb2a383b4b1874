#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The "booklet" backend behind a real queue of a private CUPS server, made by the package's own
# maintainer script: jobs of hostile titles land in the inbox under safe names; jobs it must
# refuse are refused with a line naming the user and leave nothing behind; a job whose user is
# another than the one printing never gets in; a bus that does not answer, or the job user's
# part of the backend stopped, still lets the job complete in bounded time; a cancelled job
# leaves no partial file; the printer's status never shows a path; a document arrives as it was
# printed, its copies as a count; the queue is idle and accepting after all of them; and an
# upgrade keeps what the administrator changed. Needs root, as CUPS runs a 0700 backend as root.
# Usage: backend_test.sh PATH-TO-booklet-cups-backend
set -euo pipefail
backend=${1:?usage: backend_test.sh PATH-TO-booklet-cups-backend}
[ "$(id -u)" -eq 0 ] || { echo "SKIP: a backend that CUPS runs as root needs root to test" >&2; exit 77; }
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../cli/lib.sh"
. "$here/private_booklet_queue.sh"
system_user=daemon
getent passwd "$job_user" "$system_user" >/dev/null ||
  { echo "SKIP: the accounts $job_user and $system_user are needed" >&2; exit 77; }

work=$(mktemp -d)
status=1 feeder=
finish() {
  [ -n "$feeder" ] && kill "$feeder" 2>/dev/null || true
  # Whatever a failed check left stopped goes on, to end.
  for pid in $(pgrep -u "$job_user" -f "$work/" 2>/dev/null); do kill -CONT "$pid" 2>/dev/null || true; done
  stop_booklet_queue
  [ "$status" -eq 0 ] || show_private_cups_log
  rm -rf "$work"
}
trap finish EXIT
trap 'exit 1' INT TERM HUP

start_booklet_queue "$work" "$backend"
export CUPS_SERVERROOT=$cups_dir HOME=$work/home
unset LPDEST PRINTER
mkdir -p "$HOME"
make_pdf "$work/doc.pdf" 3
log=$cups_dir/log/error_log

# lp_job USER lp's ARGUMENT...: runs lp as USER; prints the job's number, or nothing.
lp_job() {
  local user=$1
  shift
  { as_user "$user" lp "$@" 2>/dev/null || true; } | sed -n 's/^request id is Booklet-\([0-9]*\) .*/\1/p'
}
# print_as USER TITLE [CLAIMED-USER]: sends doc.pdf to Booklet from USER's own process, asking
# for the job to be CLAIMED-USER's (USER's unless given).
print_as() { lp_job "$1" -U "${3:-$1}" -d Booklet -t "$2" "$work/doc.pdf"; }
# print_file FILE TITLE [lp's OPTION...]: prints FILE to Booklet as the job's user.
print_file() {
  local file=$1 title=$2
  shift 2
  lp_job "$job_user" -d Booklet -t "$title" "$@" "$file"
}
# page_boxes FILE: each page's size in points and its turn: "595 x 842 rot 0|...".
page_boxes() {
  pdfinfo -f 1 -l 999 "$1" 2>/dev/null |
    awk '/^Page +[0-9]+ size:/ { size = $4 " x " $6 } /^Page +[0-9]+ rot:/ { printf "%s rot %s|", size, $4 }'
}
# wait_done JOB: waits up to 60 s for the job to leave the queue; prints the seconds it took.
wait_done() {
  local start=$SECONDS
  for _ in $(seq 600); do
    lpstat -o Booklet 2>/dev/null | grep -q "^Booklet-$1 " || { echo $((SECONDS - start)); return 0; }
    sleep 0.1
  done
  echo never
}
outcome() { grep -q "\[Job $1\] Job completed\." "$log" && echo completed || echo "not completed"; }
# The backend's lines about the job, and their log levels (the first letter of each line).
said() { grep "\[Job $1\] booklet: " "$log" | sed 's/.*\] booklet: //' | tr '\n' ' '; }
said_levels() { grep "\[Job $1\] booklet: " "$log" | cut -c1 | sort -u | tr -d '\n'; }
inbox_files() { (cd "$BOOKLET_INBOX" && ls -A | sort | tr '\n' '|'); }
# The backend's process for the job, from the server's log.
backend_pid() { sed -n "s/.*\[Job $1\] Started backend .*(PID \([0-9]*\)).*/\1/p" "$log" | tail -n1; }
# How many seconds the backend of the job ran, from the server's log's own times.
backend_seconds() {
  local pid started ended
  pid=$(backend_pid "$1")
  started=$(sed -n "s/^. \[\([^]]*\)\] \[Job $1\] Started backend .*(PID $pid).*/\1/p" "$log")
  ended=$(sed -n "s/^. \[\([^]]*\)\] \[Job $1\] PID $pid .* exited.*/\1/p" "$log")
  [ -n "$started" ] && [ -n "$ended" ] || { echo unknown; return; }
  echo $(($(date -d "$(log_time "$ended")" +%s) - $(date -d "$(log_time "$started")" +%s)))
}
# A log time, 13/Dec/2026:19:40:59 +0000, as date -d reads it.
log_time() { sed 's#^\([0-9]*\)/\([A-Za-z]*\)/\([0-9]*\):\([0-9:]*\) \(.*\)#\1 \2 \3 \4 \5#' <<<"$1"; }
# The job user's processes among the backend's (the backend itself, or its children); waits up
# to 30 s for one.
users_part_of() {
  local found uid
  uid=$(id -u "$job_user")
  for _ in $(seq 300); do
    found=$(ps -eo pid=,ppid=,uid= | awk -v p="$1" -v u="$uid" '($1 == p || $2 == p) && $3 == u { print $1 }')
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.1
  done
}
# Those of the processes given that still run.
still_running() { for pid in "$@"; do [ -d "/proc/$pid" ] && echo "$pid"; done; return 0; }
# run_backend JOB USER TITLE OPTIONS: the backend as CUPS runs it, environment and all, reading
# the document from stdin; always with the test's own bus, never the machine's.
run_backend() {
  env -i PATH=/usr/bin:/bin BOOKLET_INBOX="$BOOKLET_INBOX" \
    DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" "$work/serverbin/backend/booklet" \
    "$1" "$2" "$3" 1 "$4"
}

# landed WHAT NAME: the document landed whole, as the job's user's own 0600 file named NAME.
landed() {
  local file=$BOOKLET_INBOX/$2
  expect "$1: inbox" "$(inbox_files)" "$2|"
  expect "$1: pages" "$(page_numbers "$file")" "1|2|3"
  expect "$1: owner and mode" "$(stat -c '%U %a' "$file" 2>/dev/null)" "$job_user 600"
  rm -f "$file"
}

# Titles through the server, which itself puts "Untitled" for a title with control bytes or
# over 255 bytes. Each outcome is one line naming the user, kept at the server's default log
# level (warn: "E" or "W" lines).
long=$(printf 'y%.0s' $(seq 200))
titles=("Report" "../../x" "Отчёт «итог».pdf" "$long")
names=("Report.pdf" "_.._x.pdf" "Отчёт «итог».pdf" "$(printf 'y%.0s' $(seq 120)).pdf")
for i in "${!titles[@]}"; do
  job=$(print_as "$job_user" "${titles[$i]}")
  expect_match "title $i: job done" "$(wait_done "$job")" '^[0-9]+$'
  expect "title $i: outcome" "$(outcome "$job")" completed
  expect_match "title $i: said it waits, naming the user" "$(said "$job")" "^user $job_user: stored; it waits for the program"
  expect_match "title $i: said at the default log level" "$(said_levels "$job")" '^[EW]+$'
  landed "title $i" "${names[$i]}"
done

# Titles the server would not pass, given to the backend as CUPS runs it.
direct_titles=($'line\nbreak\r' "$(printf 'x%.0s' $(seq 300))" $'\e[31mred' '/etc/passwd')
direct_names=("line_break_.pdf" "$(printf 'x%.0s' $(seq 120)).pdf" "__31mred.pdf" "_etc_passwd.pdf")
for i in "${!direct_titles[@]}"; do
  run_backend 1000 "$job_user" "${direct_titles[$i]}" "job-originating-host-name=localhost" \
    <"$work/doc.pdf" 2>"$work/backend.err" && ran=0 || ran=$?
  expect "direct title $i: exit status" "$ran" 0
  landed "direct title $i" "${direct_names[$i]}"
done

# Jobs refused before anything is stored, given to the backend directly: ORIGIN USER PATTERN.
direct_refusals=(
  "another host|10.1.2.3|$job_user|user $job_user: refused: the job came from another host: 10.1.2.3$"
  "this machine's name|$(hostname)|$job_user|came from another host"
  "a name for the loopback|localhost.localdomain|$job_user|came from another host"
  "unknown user|localhost|no-such-user-here|user no-such-user-here: refused: .*maps to no local account"
  "a system account|localhost|$system_user|user $system_user: refused: .*system account"
  "root|localhost|root|user root: refused: .*system account"
)
for row in "${direct_refusals[@]}"; do
  IFS='|' read -r what origin user pattern <<<"$row"
  refusal=$(run_backend 1001 "$user" t "job-originating-host-name=$origin" <"$work/doc.pdf" 2>&1 &&
    echo ok || echo failed)
  expect_match "direct, $what: refused" "$(tr '\n' ' ' <<<"$refusal")" "^ERROR: booklet: .* failed $"
  expect_match "direct, $what: said why" "$(head -n1 <<<"$refusal")" "$pattern"
  expect "direct, $what: nothing stored" "$(inbox_files)" ""
done
expect_match "device listed" "$("$work/serverbin/backend/booklet")" '^direct booklet:/ '
rm -f "$work/backend.err"
expect "nothing outside the inbox" "$(ls "$work" | sort | tr '\n' ' ')" "bus bus.conf bus.log cups data doc.pdf home inbox serverbin "

# The document as it was printed. A PDF arrives byte for byte, whatever the queue's paper and
# CUPS's own page options (an application applies its own when it makes the PDF), its pages
# keeping their sizes and turns; the copies asked for arrive as a count in the file's name, never
# as repeated pages, and one past the program's bound as that bound. Text and PostScript are set
# on the system's paper, A5 here (start_booklet_queue).
make_pdf_of_pages "$work/mixed.pdf" "595 842" "595 842 90" "842 595" "420 595"
printf 'Page 1\n' >"$work/text.txt"
printf '%%!PS\n/Helvetica findfont 20 scalefont setfont 100 100 moveto (Page 1) show showpage\n' \
  >"$work/page.ps"
as_printed=(
  # WHAT | FILE | lp's options | the name it arrives under | its pages' numbers
  "an A4 PDF|doc.pdf||A4.pdf|1|2|3"
  "three copies|doc.pdf|-n 3|Copies (копий: 3).pdf|1|2|3"
  "copies past the bound|doc.pdf|-n 1500|Many (копий: 999).pdf|1|2|3"
  "portrait, turned and landscape pages|mixed.pdf||Mixed.pdf|1|2|3|4"
  "CUPS's page options|mixed.pdf|-o fit-to-page -o number-up=2 -o scaling=50 -P 2|Options.pdf|1|2|3|4"
)
for row in "${as_printed[@]}"; do
  IFS='|' read -r what file options name pages <<<"$row"
  title=${name%%[ .]*}
  # shellcheck disable=SC2086
  job=$(print_file "$work/$file" "$title" $options)
  expect_match "$what: job done" "$(wait_done "$job")" '^[0-9]+$'
  expect "$what: inbox" "$(inbox_files)" "$name|"
  expect "$what: page sizes and turns" "$(page_boxes "$BOOKLET_INBOX/$name")" "$(page_boxes "$work/$file")"
  expect "$what: the same bytes" "$(cmp -s "$work/$file" "$BOOKLET_INBOX/$name" && echo same || echo changed)" same
  expect "$what: pages" "$(page_numbers "$BOOKLET_INBOX/$name")" "$pages"
  rm -f "$BOOKLET_INBOX"/*
done
for file in text.txt page.ps; do
  job=$(print_file "$work/$file" Converted)
  expect_match "$file: job done" "$(wait_done "$job")" '^[0-9]+$'
  expect "$file: inbox" "$(inbox_files)" "Converted.pdf|"
  expect "$file: one page on the system's paper" "$(page_boxes "$BOOKLET_INBOX/Converted.pdf")" "420 x 595 rot 0|"
  rm -f "$BOOKLET_INBOX"/*
done

# Three jobs of one title in a row: three files, none replaced.
for _ in 1 2 3; do job=$(print_as "$job_user" "Same"); wait_done "$job" >/dev/null; done
expect "three in a row" "$(inbox_files)" "Same (2).pdf|Same (3).pdf|Same.pdf|"
rm -f "$BOOKLET_INBOX"/*

# A job asked for in another user's name, over the local socket: the queue's policy takes the
# user from the socket's peer, so it never becomes that user's job.
forged=$(print_as "$system_user" "Срочно от бухгалтерии" "$job_user")
expect "a job in another user's name: not taken" "$forged" ""
expect "a job in another user's name: nothing stored" "$(inbox_files)" ""

# refused WHAT USER PATTERN: a job the backend must refuse, saying so at the default log level,
# and leaving no file.
refused() {
  local job
  job=$(print_as "$2" "Refused")
  expect_match "$1: job done" "$(wait_done "$job")" '^[0-9]+$'
  expect "$1: outcome" "$(outcome "$job")" "not completed"
  expect_match "$1: said why" "$(said "$job")" "^user $2: refused: .*$3"
  expect "$1: said at the default log level" "$(said_levels "$job")" E
  expect "$1: inbox" "$(inbox_files)" ""
}
refused "a system account" "$system_user" 'system account'
refused "root" root 'system account'

mv "$BOOKLET_INBOX" "$work/real-inbox"
ln -s "$work/real-inbox" "$BOOKLET_INBOX"
refused "symlinked inbox" "$job_user" 'symlink'
expect "symlinked inbox: nothing behind it" "$(ls -A "$work/real-inbox")" ""
rm "$BOOKLET_INBOX"
mv "$work/real-inbox" "$BOOKLET_INBOX"

chown root: "$BOOKLET_INBOX"
chmod 755 "$BOOKLET_INBOX"
refused "someone else's inbox" "$job_user" 'owned by uid 0'
chown "$job_user:" "$BOOKLET_INBOX"
refused "inbox open to others" "$job_user" 'open to other users'
chmod 700 "$BOOKLET_INBOX"
# Every user reads the printer's status: it never shows where a user's files are.
expect "the printer's status shows no path" "$(lpstat -l -p Booklet | grep "$BOOKLET_INBOX" || true)" ""

# A bus that takes the connection and never answers: the job still completes, the backend taking
# its few seconds for the bus (a bound far below CUPS's own hours, with room for a loaded machine).
kill -STOP "$bus_pid"
job=$(print_as "$job_user" "Silent")
wait_done "$job" >/dev/null
kill -CONT "$bus_pid"
took=$(backend_seconds "$job")
expect_match "silent bus: the backend ended within 20 s (took $took s)" "$took" '^[0-9]$|^1[0-9]$|^20$'
expect "silent bus: outcome" "$(outcome "$job")" completed
expect "silent bus: inbox" "$(inbox_files)" "Silent.pdf|"
rm -f "$BOOKLET_INBOX"/*

# The job user stops their part of the backend while it waits on their silent bus: the process the
# server waits on is not theirs, the job still ends, and the next job prints.
kill -STOP "$bus_pid"
job=$(print_as "$job_user" "Stopped")
for _ in $(seq 300); do [ -n "$(backend_pid "$job")" ] && break; sleep 0.1; done
parts=$(users_part_of "$(backend_pid "$job")")
expect_match "stopped part: the job user's part found" "$parts" '^[0-9]+'
expect "stopped part: the process the server waits on is root's" "$(ps -o user= -p "$(backend_pid "$job")" | tr -d ' ')" root
for pid in $parts; do kill -STOP "$pid"; done
expect_match "stopped part: job done" "$(wait_done "$job")" '^[0-9]+$'
kill -CONT "$bus_pid"
for pid in $parts; do kill -CONT "$pid" 2>/dev/null || true; done
took=$(backend_seconds "$job")
expect_match "stopped part: the backend ended within 20 s (took $took s)" "$took" '^[0-9]$|^1[0-9]$|^20$'
expect "stopped part: outcome" "$(outcome "$job")" completed
expect "stopped part: stored" "$(inbox_files)" "Stopped.pdf|"
rm -f "$BOOKLET_INBOX"/*
job=$(print_as "$job_user" "Next")
expect_match "stopped part: the next job done" "$(wait_done "$job")" '^[0-9]+$'
expect "stopped part: the next job stored" "$(inbox_files)" "Next.pdf|"
rm -f "$BOOKLET_INBOX"/*

# A job cancelled as the server cancels one, with SIGTERM to the backend, while it writes the
# document: no partial file stays, and no part of the backend runs on.
mkfifo "$work/feed"
{ head -c 300 "$work/doc.pdf"; exec sleep 60; } >"$work/feed" &
feeder=$!
(exec env -i PATH=/usr/bin:/bin BOOKLET_INBOX="$BOOKLET_INBOX" DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" \
  "$work/serverbin/backend/booklet" 1002 "$job_user" Cancelled 1 "job-originating-host-name=localhost" \
  <"$work/feed" 2>/dev/null) &
cancelled=$!
parts=$(users_part_of "$cancelled")
writing=
for _ in $(seq 300); do
  for pid in $parts; do
    ls -l "/proc/$pid/fd" 2>/dev/null | grep -q -- "-> $BOOKLET_INBOX/" && writing=yes
  done
  [ -n "$writing" ] && break
  sleep 0.1
done
expect "cancelled mid-write: was writing" "$writing" yes
kill -TERM "$cancelled"
wait "$cancelled" 2>/dev/null || true
kill "$feeder" 2>/dev/null || true
wait "$feeder" 2>/dev/null || true
feeder=
rm -f "$work/feed"
# shellcheck disable=SC2086
for _ in $(seq 50); do [ -z "$(still_running $parts)" ] && break; sleep 0.1; done
# shellcheck disable=SC2086
expect "cancelled mid-write: no part runs on" "$(still_running $parts)" ""
expect "cancelled mid-write: no file left" "$(inbox_files)" ""

expect_match "queue idle after all" "$(lpstat -p Booklet)" 'is idle\.  enabled'
expect_match "queue accepting after all" "$(lpstat -a Booklet)" 'accepting requests'

# An upgrade runs the package's postinst again: the queue keeps what its administrator changed,
# and prints only for the authenticated user still. A queue still on the generic PDF printer, as
# the package made it before, is moved to the package's own model, which changes no document;
# one on that model keeps its page size.
lpadmin -p Booklet -m "$(private_pdf_driver)" -D "Брошюра, кабинет 5" -L "Кабинет 5" \
  -o printer-op-policy=default 2>/dev/null
sh "$here/../../desktop/debian/postinst" configure
settings=$(lpoptions -p Booklet)
expect_match "upgrade: the description kept" "$settings" "printer-info='Брошюра, кабинет 5'"
expect_match "upgrade: the location kept" "$settings" "printer-location='Кабинет 5'"
expect_match "upgrade: moved to the package's model" "$settings" "printer-make-and-model='Moravel Booklet"
expect "upgrade: a job in another user's name still not taken" \
  "$(print_as "$system_user" "Срочно" "$job_user")" ""
job=$(print_file "$work/mixed.pdf" Upgraded -n 2)
wait_done "$job" >/dev/null
expect "upgrade: a PDF arrives as printed" \
  "$(cmp -s "$work/mixed.pdf" "$BOOKLET_INBOX/Upgraded (копий: 2).pdf" && echo same || echo changed)" same
rm -f "$BOOKLET_INBOX"/*
lpadmin -p Booklet -o PageSize=Letter
sh "$here/../../desktop/debian/postinst" configure
expect_match "upgrade: the page size kept" "$(lpoptions -p Booklet -l)" 'PageSize/.* \*Letter( |$)'

summary && status=0

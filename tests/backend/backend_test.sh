#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The "booklet" backend behind a real queue of a private CUPS server: jobs of hostile titles land
# in the inbox under safe names, jobs it must refuse are refused with a line in the server's log
# and leave nothing behind, a bus that does not answer still lets the job complete, and the queue
# is idle and accepting after all of them. Needs root, as CUPS runs a 0700 backend as root.
# Usage: backend_test.sh PATH-TO-booklet-cups-backend
set -euo pipefail
backend=${1:?usage: backend_test.sh PATH-TO-booklet-cups-backend}
[ "$(id -u)" -eq 0 ] || { echo "SKIP: a backend that CUPS runs as root needs root to test" >&2; exit 77; }
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../cli/lib.sh"
. "$here/private_booklet_queue.sh"

work=$(mktemp -d)
status=1
finish() {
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

# print_as USER TITLE: sends doc.pdf to Booklet as USER and prints the job's number.
print_as() {
  lp -U "$1" -d Booklet -t "$2" "$work/doc.pdf" | sed -n 's/^request id is Booklet-\([0-9]*\) .*/\1/p'
}
# wait_done JOB: waits up to 30 s for the job to leave the queue; prints the seconds it took.
wait_done() {
  local start=$SECONDS
  for _ in $(seq 300); do
    lpstat -o Booklet 2>/dev/null | grep -q "^Booklet-$1 " || { echo $((SECONDS - start)); return 0; }
    sleep 0.1
  done
  echo never
}
outcome() { grep -q "\[Job $1\] Job completed\." "$log" && echo completed || echo "not completed"; }
said() { grep "\[Job $1\] booklet: " "$log" | sed 's/.*\] booklet: //' | tr '\n' ' '; }
inbox_files() { (cd "$BOOKLET_INBOX" && ls -A | sort | tr '\n' '|'); }

# landed WHAT NAME JOB: the document landed whole, as the job's user's own 0600 file named NAME,
# and the backend said that no program took it. JOB empty for a run without the server.
landed() {
  local file=$BOOKLET_INBOX/$2
  expect "$1: inbox" "$(inbox_files)" "$2|"
  expect "$1: pages" "$(page_numbers "$file")" "1|2|3"
  expect "$1: owner and mode" "$(stat -c '%U %a' "$file" 2>/dev/null)" "$job_user 600"
  rm -f "$file"
}

# Titles through the server, which itself puts "Untitled" for a title with control bytes or
# over 255 bytes.
long=$(printf 'y%.0s' $(seq 200))
titles=("Report" "../../x" "Отчёт «итог».pdf" "$long")
names=("Report.pdf" "_.._x.pdf" "Отчёт «итог».pdf" "$(printf 'y%.0s' $(seq 120)).pdf")
for i in "${!titles[@]}"; do
  job=$(print_as "$job_user" "${titles[$i]}")
  expect_match "title $i: job done" "$(wait_done "$job")" '^[0-9]+$'
  expect "title $i: outcome" "$(outcome "$job")" completed
  expect_match "title $i: said why the program did not open it" "$(said "$job")" 'waits in'
  landed "title $i" "${names[$i]}"
done

# Titles the server would not pass, given to the backend as CUPS runs it, environment and all.
direct_titles=($'line\nbreak\r' "$(printf 'x%.0s' $(seq 300))" $'\e[31mred' '/etc/passwd')
direct_names=("line_break_.pdf" "$(printf 'x%.0s' $(seq 120)).pdf" "__31mred.pdf" "_etc_passwd.pdf")
for i in "${!direct_titles[@]}"; do
  env -i PATH=/usr/bin:/bin BOOKLET_INBOX="$BOOKLET_INBOX" \
    DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS" "$work/serverbin/backend/booklet" \
    1000 "$job_user" "${direct_titles[$i]}" 1 "job-originating-host-name=localhost" \
    <"$work/doc.pdf" 2>"$work/backend.err" && ran=0 || ran=$?
  expect "direct title $i: exit status" "$ran" 0
  landed "direct title $i" "${direct_names[$i]}"
done
refusal=$(env -i BOOKLET_INBOX="$BOOKLET_INBOX" "$work/serverbin/backend/booklet" 1001 \
  "$job_user" t 1 "job-originating-host-name=10.1.2.3" <"$work/doc.pdf" 2>&1 && echo ok || echo failed)
expect_match "another host refused" "$(tr '\n' ' ' <<<"$refusal")" 'came from another host: 10.1.2.3 failed'
expect "another host: nothing stored" "$(inbox_files)" ""
expect_match "device listed" "$("$work/serverbin/backend/booklet")" '^direct booklet:/ '
rm -f "$work/backend.err"
expect "nothing outside the inbox" "$(ls "$work" | sort | tr '\n' ' ')" "bus bus.conf bus.log cups doc.pdf home inbox serverbin "

# Three jobs of one title in a row: three files, none replaced.
for _ in 1 2 3; do job=$(print_as "$job_user" "Same"); wait_done "$job" >/dev/null; done
expect "three in a row" "$(inbox_files)" "Same (2).pdf|Same (3).pdf|Same.pdf|"
rm -f "$BOOKLET_INBOX"/*

# refused WHAT USER PATTERN: a job the backend must refuse, saying so, and leaving no file.
refused() {
  local job
  job=$(print_as "$2" "Refused")
  expect_match "$1: job done" "$(wait_done "$job")" '^[0-9]+$'
  expect "$1: outcome" "$(outcome "$job")" "not completed"
  expect_match "$1: said why" "$(said "$job")" "$3"
  expect "$1: inbox" "$(inbox_files)" ""
}
refused "unknown user" no-such-user-here 'maps to no local account'
refused "root" root 'never writes as root'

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

# A bus that takes the connection and never answers: the job still completes, in a few seconds.
kill -STOP "$bus_pid"
job=$(print_as "$job_user" "Silent")
took=$(wait_done "$job")
kill -CONT "$bus_pid"
expect_match "silent bus: job done within 10 s (took $took s)" "$took" '^[0-9]$|^10$'
expect "silent bus: outcome" "$(outcome "$job")" completed
expect "silent bus: inbox" "$(inbox_files)" "Silent.pdf|"
rm -f "$BOOKLET_INBOX"/*

expect_match "queue idle after all" "$(lpstat -p Booklet)" 'is idle\.  enabled'
expect_match "queue accepting after all" "$(lpstat -a Booklet)" 'accepting requests'

summary && status=0

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# booklet-runs --print against the private server (run through with_private_cups.sh with the
# queues plain, held, disabled, nocancel and password): both runs printed in order with the prompt
# in between, read back from what reached the "printer"; a queue that does not exist; a cancelled
# front or back job; input closed before Enter; the test booklet; --fronts-only then --backs-only,
# also with the file replaced in between or its read hanging till Ctrl+C; a stopped job cancelled, or not when the server refuses;
# a queue that asks for a password, with and without a terminal, and Ctrl+C at its prompt; the stack options, kept from the
# fronts to the backs, and a two-sided job naming its edge.
# Usage: with_private_cups.sh plain held disabled nocancel password -- print_test.sh BOOKLET-RUNS
set -euo pipefail
tool=${1:?usage: print_test.sh BOOKLET-RUNS}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/cli/lib.sh
. "$here/lib.sh"
printed=${PRIVATE_CUPS_DIR:?run through with_private_cups.sh}/printed

work=$(mktemp -d)
tool_pid=
finish() {
  [ -z "$tool_pid" ] || kill "$tool_pid" 2>/dev/null || true
  exec 3>&- || true
  rm -rf "$work"
}
trap finish EXIT
mkdir "$work/doc"
# The kept prints go here, never into the user's own folder.
export XDG_DATA_HOME=$work/data
make_pdf "$work/doc/report.pdf" 8
input_before=$(folder_state "$work/doc")

# Generous bounds for a loaded machine; a wait that runs out fails the check, not the run.
wait_for() {  # wait_for SECONDS COMMAND...
  local tries=$(($1 * 5))
  shift
  for ((; tries > 0; tries--)); do "$@" && return 0; sleep 0.2; done
  return 1
}
prompted() { grep -q 'without turning it' "$work/tool.out"; }

# start_tool ARGS...: the tool in the background, its input a pipe we hold open on fd 3.
start_tool() {
  rm -f "$work/input" "$printed"/*.pdf
  mkfifo "$work/input"
  exec 3<>"$work/input"
  env --default-signal=INT "$tool" "$@" <"$work/input" 3>&- >"$work/tool.out" 2>"$work/tool.err" &
  tool_pid=$!
}
tool_gone() { ! kill -0 "$tool_pid" 2>/dev/null; }
finish_tool() {  # sets status and err
  if ! wait_for 120 tool_gone; then
    not_ok "booklet-runs $* did not end within 120 s"
    kill "$tool_pid"
  fi
  set +e
  wait "$tool_pid"
  status=$?
  set -e
  tool_pid=
  exec 3>&-
  err=$(cat "$work/tool.err")
}
# expect_one_line_failure NAME PATTERN
expect_one_line_failure() {
  expect "$1: exit status" "$status" 1
  expect "$1: lines on stderr" "$(wc -l <"$work/tool.err")" 1
  expect_match "$1: stderr" "$err" "^booklet-runs: $2"
}

# Both runs, the prompt in between: at the prompt only the fronts have reached the printer.
start_tool --print plain "$work/doc/report.pdf"
if wait_for 60 prompted; then
  ok
  expect "at the prompt: the fronts were printed" "$(page_numbers "$printed/plain.pdf")" '1 8|3 6'
  echo >&3
else
  not_ok "no prompt within 60 s: $(cat "$work/tool.out" "$work/tool.err")"
fi
finish_tool
expect "both runs: exit status" "$status" 0
expect "both runs: stderr" "$err" ""
expect "both runs: the backs were printed after Enter" "$(page_numbers "$printed/plain.pdf")" '4 5|2 7'
expect_match "both runs: says what completed means" "$(tail -n1 "$work/tool.out")" 'handed them to the printer'
expect "both runs: the input is untouched, nothing written beside it" "$(folder_state "$work/doc")" \
  "$input_before"

# A queue that does not exist: nothing printed.
start_tool --print no-such-queue "$work/doc/report.pdf"
finish_tool
expect_one_line_failure "no such queue" '.*report\.pdf: neither run was printed: the front run on no-such-queue: no such printer'

# Input closed before Enter: the fronts printed, the backs not.
rm -f "$printed"/*.pdf
set +e
"$tool" --print plain "$work/doc/report.pdf" </dev/null >"$work/tool.out" 2>"$work/tool.err"
status=$?
set -e
err=$(cat "$work/tool.err")
expect_one_line_failure "input closed" '.*report\.pdf: the front run was printed, the back run was not: no Enter came'
expect "input closed: only the fronts reached the printer" "$(page_numbers "$printed/plain.pdf")" '1 8|3 6'

# cancel_held_job: cancels the one job waiting on the held queue, as someone at the server might.
held_job() { lpstat -o held 2>/dev/null | awk 'NR == 1 { print $1 }'; }
has_held_job() { [ -n "$(held_job)" ]; }
cancel_held_job() {
  local job
  if wait_for 60 has_held_job; then
    job=$(held_job)
    cancel "$job"
  else
    not_ok "no job came to the held queue"
  fi
}

# A front job cancelled: nothing printed.
lpadmin -p held -o job-hold-until-default=indefinite
start_tool --print held "$work/doc/report.pdf"
cancel_held_job
finish_tool
expect_one_line_failure "front cancelled" '.*report\.pdf: neither run was printed: the front run on held: the job was cancelled'

# A back job cancelled: the fronts printed, the backs not.
lpadmin -p held -o job-hold-until-default=no-hold
start_tool --print held "$work/doc/report.pdf"
if wait_for 60 prompted; then
  lpadmin -p held -o job-hold-until-default=indefinite
  echo >&3
  cancel_held_job
else
  not_ok "front before a cancelled back: no prompt: $(cat "$work/tool.out" "$work/tool.err")"
fi
finish_tool
expect_one_line_failure "back cancelled" \
  '.*report\.pdf: the front run was printed, the back run was not: the back run on held: the job was cancelled'

# The test booklet, two sheets: each page says its number and the sheet side it belongs on.
start_tool --print plain --test-booklet --reverse-backs
wait_for 60 prompted && echo >&3
finish_tool
expect "test booklet: exit status" "$status" 0
backs=$(pdftotext -layout "$printed/plain.pdf" - | tr -s ' \n' ' ')
# Reversed: sheet 1's back (2 and 7) comes first.
expect_match "test booklet: the backs, reversed" "$backs" '^ *(2 +7|7 +2) .*лист 1 из 2, оборот.*(4 +5|5 +4) .*лист 2 из 2, оборот'

# run_tool ARGS...: the tool with no input, its status and stderr kept.
run_tool() {
  set +e
  "$tool" "$@" </dev/null >"$work/tool.out" 2>"$work/tool.err"
  status=$?
  set -e
  err=$(cat "$work/tool.err")
}

# --fronts-only, then --backs-only from another shell: each run once, the print kept in between.
rm -f "$printed"/*.pdf
run_tool --print plain --fronts-only "$work/doc/report.pdf"
expect "fronts only: exit status" "$status" 0
expect "fronts only: the fronts were printed" "$(page_numbers "$printed/plain.pdf")" '1 8|3 6'
expect_match "fronts only: says how to go on" "$(tail -n1 "$work/tool.out")" "--backs-only $work/doc/report.pdf\$"
expect "fronts only: one print kept" "$(find "$XDG_DATA_HOME" -name '*.session' | wc -l)" 1
run_tool --print plain --backs-only "$work/doc/report.pdf"
expect "backs only: exit status" "$status" 0
expect "backs only: the backs were printed" "$(page_numbers "$printed/plain.pdf")" '4 5|2 7'
expect "backs only: nothing kept after" "$(find "$XDG_DATA_HOME" -name '*.session' | wc -l)" 0
run_tool --print plain --backs-only "$work/doc/report.pdf"
expect_one_line_failure "backs only again" '.*report\.pdf: no backs are waiting to be printed'

# Killed after each step and carried on from there: each run goes to the server once.
job_of_line() { grep -o 'job [0-9]*' "$work/tool.out" | tail -n1 | awk '{ print $2 }'; }
sent() { grep -q '(job [0-9]*)' "$work/tool.out"; }
kill_when_sent() {  # kill_when_sent NAME: kills the tool once it said its job's number
  if wait_for 60 sent; then kill -9 "$tool_pid"; else not_ok "$1: no job within 60 s"; fi
  finish_tool
  job=$(job_of_line)
}
lpadmin -p held -o job-hold-until-default=indefinite
start_tool --print held --fronts-only "$work/doc/report.pdf"
kill_when_sent "killed after the fronts were sent"
# A plain rerun neither sends them again nor says nothing of them.
run_tool --print held "$work/doc/report.pdf"
expect_one_line_failure "rerun with the fronts sent" ".*report\.pdf: nothing was printed: the front run of an earlier print was sent as job $job and may still print; to follow it and print the backs: booklet-runs --print held --backs-only .*report\.pdf\$"
expect "rerun with the fronts sent: nothing more queued" "$(lpstat -o held 2>/dev/null | wc -l)" 1
lpadmin -p held -o job-hold-until-default=no-hold
lp -i "$job" -H resume >/dev/null
start_tool --print held --backs-only "$work/doc/report.pdf"
if wait_for 60 prompted; then echo >&3; else not_ok "fronts sent, backs only: no prompt: $(cat "$work/tool.out" "$work/tool.err")"; fi
finish_tool
expect "fronts sent, backs only: exit status" "$status" 0
expect_match "fronts sent, backs only: follows the fronts' job" "$(head -n1 "$work/tool.out")" "^The front run was sent before as job $job; it is followed first\.\$"
expect "fronts sent, backs only: one job more, the backs" "$(grep -c '(job [0-9]*)' "$work/tool.out")" 1
expect "fronts sent, backs only: the backs printed" "$(page_numbers "$printed/held.pdf")" '4 5|2 7'
# The backs killed once sent: followed, not sent again.
run_tool --print held --fronts-only "$work/doc/report.pdf"
lpadmin -p held -o job-hold-until-default=indefinite
start_tool --print held --backs-only "$work/doc/report.pdf"
kill_when_sent "killed after the backs were sent"
lp -i "$job" -H resume >/dev/null
run_tool --print held --backs-only "$work/doc/report.pdf"
lpadmin -p held -o job-hold-until-default=no-hold
expect "backs sent, backs only: exit status" "$status" 0
expect "backs sent, backs only: no job sent again" "$(grep -c '(job [0-9]*)' "$work/tool.out")" 0
expect "backs sent, backs only: nothing kept after" "$(find "$XDG_DATA_HOME" -name '*.session' | wc -l)" 0

# A refused option leaves the backs waiting as they were.
run_tool --print plain --fronts-only "$work/doc/report.pdf"
run_tool --print plain --signature 99 "$work/doc/report.pdf"
expect "refused option: exit status" "$status" 1
expect_match "refused option: says why" "$err" 'signature'
expect "refused option: the backs not dropped" "$(grep -c 'dropped' "$work/tool.out")" 0
run_tool --print plain --backs-only "$work/doc/report.pdf"
expect "refused option, then backs only: printed" "$(page_numbers "$printed/plain.pdf")" '4 5|2 7'

# Two prints of one document: the second says who holds it and waits for nothing.
run_tool --print plain --fronts-only "$work/doc/report.pdf"
start_tool --print plain "$work/doc/report.pdf"
if wait_for 60 prompted; then
  first=$tool_pid
  set +e
  "$tool" --print plain --backs-only "$work/doc/report.pdf" </dev/null >/dev/null 2>"$work/second.err"
  second=$?
  set -e
  expect "two prints: the second refused" "$second" 1
  expect_match "two prints: names who holds it" "$(cat "$work/second.err")" "report\.pdf: the backs were not printed: another print of it is under way in booklet-runs \(process $first\)\$"
  echo >&3
else
  not_ok "two prints: no prompt: $(cat "$work/tool.out" "$work/tool.err")"
fi
finish_tool
expect "two prints: the first goes on" "$status" 0

# A job the server has forgotten: neither failed nor sent again until the user says which.
forget_job() {  # the kept print's backs said sent as a job the server has no record of
  local file
  file=$(find "$XDG_DATA_HOME" -name '*.session')
  sed -i 's/^step=.*/step=backs-sent/; s/^job=.*/job=99999/' "$file"
}
run_tool --print plain --fronts-only "$work/doc/report.pdf"
forget_job
rm -f "$printed"/*.pdf
run_tool --print plain --backs-only "$work/doc/report.pdf"
expect_one_line_failure "forgotten job, no answer" '.*report\.pdf: job 99999 \(the back run\) is no longer known to the print server: it finished or was removed, not known which; no answer came'
expect "forgotten job, no answer: nothing sent" "$(ls "$printed" | wc -l)" 0
expect "forgotten job, no answer: kept" "$(find "$XDG_DATA_HOME" -name '*.session' | wc -l)" 1
set +e
"$tool" --print plain --backs-only "$work/doc/report.pdf" <<<again >"$work/tool.out" 2>"$work/tool.err"
status=$?
set -e
expect "forgotten job, sent again: exit status" "$status" 0
expect "forgotten job, sent again: the backs" "$(page_numbers "$printed/plain.pdf")" '4 5|2 7'

# A file whose read hangs, as on a dead medium (a FIFO nobody writes to): Ctrl+C ends the tool at
# once, saying so, and the print waits for the file; a fresh print of it sends nothing.
run_tool --print plain --fronts-only "$work/doc/report.pdf"
mv "$work/doc/report.pdf" "$work/report.pdf"
mkfifo "$work/doc/report.pdf"
# The tool's Ctrl+C as a terminal sends it: not ignored as in a background job of a script.
reading() { [ "$(ls "/proc/$tool_pid/task" | wc -l)" -ge 3 ]; }  # its reader is waiting
for c in "--backs-only|the backs were not printed: reading the file was stopped \(Ctrl\+C\); the print is kept: to carry it on: booklet-runs --print plain --backs-only .*report\.pdf" \
         "--fronts-only|nothing was printed: reading the file was stopped \(Ctrl\+C\)"; do
  IFS='|' read -r runs said <<<"$c"
  start_tool --print plain "$runs" "$work/doc/report.pdf"
  if wait_for 60 reading; then kill -INT "$tool_pid"; else not_ok "hanging read $runs: no reader"; fi
  finish_tool
  expect_one_line_failure "hanging read $runs, Ctrl+C" ".*report\.pdf: $said\$"
done
rm "$work/doc/report.pdf"
mv "$work/report.pdf" "$work/doc/report.pdf"
run_tool --print plain --backs-only "$work/doc/report.pdf"
expect "hanging read, file back: the backs printed" "$(page_numbers "$printed/plain.pdf")" '4 5|2 7'
# Ctrl+C while a job is followed: it may still print, and is kept to be followed.
lpadmin -p held -o job-hold-until-default=indefinite
start_tool --print held "$work/doc/report.pdf"
if wait_for 60 sent; then kill -INT "$tool_pid"; else not_ok "followed, Ctrl+C: no job within 60 s"; fi
finish_tool
job=$(job_of_line)
expect_one_line_failure "followed, Ctrl+C" ".*report\.pdf: job $job \(the front run on held\) is followed no more \(Ctrl\+C\) and may still print; the print is kept: to follow it: booklet-runs --print held --backs-only .*report\.pdf\$"
expect "followed, Ctrl+C: kept as sent" "$(grep -h '^step=' "$XDG_DATA_HOME"/*/*/*.session)" step=fronts-sent
lpadmin -p held -o job-hold-until-default=no-hold
cancel "$job"
rm -f "$XDG_DATA_HOME"/*/*/*.session

# The state folder cannot be written: the job the server took is said as sent, never as not
# printed.
printf 'not a folder' >"$work/file"
XDG_DATA_HOME=$work/file run_tool --print plain --fronts-only "$work/doc/report.pdf"
expect_one_line_failure "unwritable state, fronts only" '.*report\.pdf: the front run was printed \(job [0-9]+\) but the print cannot be kept for --backs-only: .*cannot be made'
expect "unwritable state, fronts only: printed" "$(page_numbers "$printed/plain.pdf")" '1 8|3 6'

# The file replaced between the runs: refused, nothing sent, the print still kept.
run_tool --print plain --fronts-only "$work/doc/report.pdf"
fronts=$(md5sum <"$printed/plain.pdf")
make_pdf "$work/doc/other.pdf" 6
mv "$work/doc/other.pdf" "$work/doc/report.pdf"
run_tool --print plain --backs-only "$work/doc/report.pdf"
expect_one_line_failure "replaced file" '.*report\.pdf: the backs were not printed: the file has changed since the fronts$'
expect "replaced file: nothing printed" "$(md5sum <"$printed/plain.pdf")" "$fronts"
expect "replaced file: no job queued" "$(lpstat -o 2>/dev/null | wc -l)" 0
make_pdf "$work/doc/report.pdf" 8
input_before=$(folder_state "$work/doc")

# The stack options: the job's bytes (as the server spooled them) are the written files' own, its
# media the paper asked for, and a two-sided job names the edge the sheets' layout needs.
spooled() { cat "$PRIVATE_CUPS_DIR/spool/d$(printf '%05d' "$1")-001"; }
job_of() { grep -o 'job [0-9]*' "$work/tool.out" | tail -n1 | awk '{ print $2 }'; }
# job_option JOB NAME: the value the server handed the job's filters for option NAME.
job_option() {
  grep -o "\[Job $1\] argv\[5\]=\"[^\"]*" "$PRIVATE_CUPS_DIR/log/error_log" | head -n1 |
    sed 's/.*argv\[5\]="//' | tr ' ' '\n' | sed -n "s/^$2=//p"
}
# written NAME ARGS...: the tool's own files for ARGS, in $work/NAME.
written() {
  local name=$1
  shift
  rm -rf "${work:?}/$name"
  mkdir "$work/$name"
  "$tool" "$@" --output-dir "$work/$name" "$work/doc/report.pdf" >/dev/null
}
stack=(--signature 1 --copies 2 --paper a3 --creep 0.1)
written stack --sheets "${stack[@]}"
rm -f "$printed"/*.pdf
run_tool --print plain --fronts-only "${stack[@]}" "$work/doc/report.pdf"
expect "stack, fronts: exit status" "$status" 0
expect_match "stack, fronts: says the stack" "$(grep '^/' "$work/tool.out")" \
  'report\.pdf: 8 pages \(0 blank at the end\), 2 sheets in 2 signatures of 1 sheet, 2 copies: 4 sheets$'
job=$(job_of)
if spooled "$job" | cmp -s - "$work/stack/report.sheets.front.pdf"; then ok; else not_ok "stack, fronts: other bytes than the written fronts"; fi
expect "stack, fronts: the paper" "$(job_option "$job" media)" iso_a3_297x420mm
expect "stack, fronts: one-sided" "$(job_option "$job" sides)" one-sided
expect "stack, fronts: printed" "$(page_numbers "$printed/plain.pdf")" "$(page_numbers "$work/stack/report.sheets.front.pdf")"
# The backs from another shell, given no options: the kept print's stack.
run_tool --print plain --backs-only "$work/doc/report.pdf"
expect "stack, backs: exit status" "$status" 0
job=$(job_of)
if spooled "$job" | cmp -s - "$work/stack/report.sheets.back.pdf"; then ok; else not_ok "stack, backs: other bytes than the written backs"; fi
expect "stack, backs: the paper" "$(job_option "$job" media)" iso_a3_297x420mm

# Two-sided: one job, no prompt, nothing kept; the edge for each layout, also for one sheet.
for c in "2 short-edge" "4 long-edge" "8 short-edge" "2 short-edge --copies 2 --sheet 3"; do
  read -r per_side edge more <<<"$c"
  # shellcheck disable=SC2086
  set -- --per-side "$per_side" --duplex $more
  written duplex --sheets "$@"
  rm -f "$printed"/*.pdf
  run_tool --print plain "$@" "$work/doc/report.pdf"
  expect "duplex $c: exit status" "$status" 0
  expect "duplex $c: stderr" "$err" ""
  expect "duplex $c: one job" "$(grep -c 'job [0-9]' "$work/tool.out")" 1
  expect "duplex $c: no stack to put back" "$(grep -c 'without turning it' "$work/tool.out")" 0
  expect_match "duplex $c: says it completed" "$(tail -n1 "$work/tool.out")" '^The two-sided run is completed'
  job=$(job_of)
  expect "duplex $c: sides" "$(job_option "$job" sides)" "two-sided-$edge"
  # The driver's own word for it: a short edge turn is a tumble.
  duplex=DuplexNoTumble
  [ "$edge" = long-edge ] || duplex=DuplexTumble
  expect "duplex $c: the printer's duplex" "$(job_option "$job" Duplex)" "$duplex"
  if spooled "$job" | cmp -s - "$work/duplex/"*.duplex.pdf; then ok; else not_ok "duplex $c: other bytes than the written file"; fi
  expect "duplex $c: nothing kept" "$(find "$XDG_DATA_HOME" -name '*.session' | wc -l)" 0
done

# A job left stopped on a disabled queue: cancelled, and said so once the server has; where the
# server refuses the cancel, the job stays and the line says that instead.
for queue in disabled nocancel; do cupsdisable "$queue" || { lpstat -p >&2; exit 1; }; done
lpadmin -p nocancel -o printer-op-policy=nocancel
for queue in disabled nocancel; do
  run_tool --print "$queue" "$work/doc/report.pdf"
  job=$(grep -o 'job [0-9]*' "$work/tool.out" | head -n1 | awk '{ print $2 }')
  if [ "$queue" = disabled ]; then
    expect_one_line_failure "stopped job" ".*report\.pdf: neither run was printed: the front run on disabled: the job stopped.*; job $job cancelled\$"
    expect "stopped job: nothing left queued" "$(lpstat -o disabled 2>/dev/null | wc -l)" 0
  else
    expect_one_line_failure "cancel refused" ".*: the front run on nocancel: the job stopped.*; job $job could not be cancelled, it may still print \(.+\)\$"
    expect_match "cancel refused: not said cancelled" "$err" '^[^;]*;[^;]*could not'
    expect "cancel refused: the job is still queued" "$(lpstat -o nocancel 2>/dev/null | wc -l)" 1
    # It may still print: kept as sent, to be followed, never sent again by a new print.
    expect "cancel refused: kept as sent" "$(grep -h '^step=' "$XDG_DATA_HOME"/*/*/*.session)" step=fronts-sent
    rm -f "$XDG_DATA_HOME"/*/*/*.session
  fi
done

# A queue that asks for a password. Over its socket the server knows its caller without one
# (PeerCred); libcups offers that to no CGI program, so the tool is run as one.
export GATEWAY_INTERFACE=CGI/1.1
lpadmin -p password -o printer-op-policy=password
set +e
timeout 60 setsid -w "$tool" --print password "$work/doc/report.pdf" </dev/null >"$work/tool.out" 2>"$work/tool.err"
status=$?
set -e
err=$(cat "$work/tool.err")
expect_one_line_failure "password, no terminal" '.*report\.pdf: neither run was printed: the front run on password: the queue asks for a password and there is no terminal to ask on$'
# With a terminal: asked there, naming the queue; a wrong password three times fails.
set +e
printf 'wrong\nwrong\nwrong\n' | timeout 120 script -qec "'$tool' --print password '$work/doc/report.pdf'" /dev/null >"$work/tool.out" 2>&1
status=$?
set -e
expect "password, terminal: exit status" "$status" 1
expect_match "password, terminal: asked naming the queue" "$(cat "$work/tool.out")" 'Password for [^ ]+ on password \('
expect_match "password, terminal: refused" "$(cat "$work/tool.out")" 'the front run on password: the print server does not allow it'
# Ctrl+C typed at the prompt ends the tool at once, as in any other wait, without an Enter: the
# backs are not sent and the print stays kept to be carried on.
run_tool --print plain --fronts-only "$work/doc/report.pdf"
rm -f "$work/keys"
mkfifo "$work/keys"
exec 4<>"$work/keys"
timeout 60 script -qec "'$tool' --print password --backs-only '$work/doc/report.pdf'" /dev/null <"$work/keys" >"$work/tool.out" 2>&1 &
typist=$!
asked() { grep -q 'Password for' "$work/tool.out"; }
if wait_for 60 asked; then printf '\003' >&4; else not_ok "password, Ctrl+C: not asked"; fi
typist_gone() { ! kill -0 "$typist" 2>/dev/null; }
expect "password, Ctrl+C: the tool ends without an Enter" "$(wait_for 30 typist_gone && echo ended)" ended
kill "$typist" 2>/dev/null || true
wait "$typist" 2>/dev/null || true
exec 4>&-
expect_match "password, Ctrl+C: said stopped, the print kept" "$(tr -d '\r' <"$work/tool.out")" 'report\.pdf: the front run was printed, the back run was not: the back run on password: stopped \(Ctrl\+C\) before it was sent; the print is kept: to carry it on: booklet-runs --print password --backs-only .*report\.pdf$'
expect "password, Ctrl+C: the backs still wait" "$(grep -h '^step=' "$XDG_DATA_HOME"/*/*/*.session)" step=backs
rm -f "$XDG_DATA_HOME"/*/*/*.session
unset GATEWAY_INTERFACE
expect "after all: the input is untouched" "$(folder_state "$work/doc")" "$input_before"

summary

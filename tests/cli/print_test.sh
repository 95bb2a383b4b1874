#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# booklet-runs --print against the private server (run through with_private_cups.sh with the
# queues plain and held): both runs printed in order with the prompt in between, read back from
# what reached the "printer"; a queue that does not exist; a cancelled front or back job; input
# closed before Enter; the test booklet; a two-sided job.
# Usage: with_private_cups.sh plain held -- print_test.sh BOOKLET-RUNS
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
  "$tool" "$@" <"$work/input" 3>&- >"$work/tool.out" 2>"$work/tool.err" &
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

# Two-sided: one job, each sheet's front then its back, no prompt, asking the printer to turn
# the sheets over the edge they need (landscape sheets of two A4 pages: the short one), as the
# options the server hands its filters show.
duplex_jobs() { grep -c "argv\[5\]=.*sides=two-sided-short-edge" "$PRIVATE_CUPS_DIR/log/error_log" || true; }
duplex_before=$(duplex_jobs)
rm -f "$printed"/*.pdf
set +e
"$tool" --print plain --duplex "$work/doc/report.pdf" </dev/null >"$work/tool.out" 2>"$work/tool.err"
status=$?
set -e
expect "duplex: exit status" "$status" 0
expect "duplex: stderr" "$(cat "$work/tool.err")" ""
expect "duplex: fronts and backs in turn" "$(page_numbers "$printed/plain.pdf")" '1 8|2 7|3 6|4 5'
expect "duplex: no prompt" "$(grep -c 'without turning it' "$work/tool.out")" 0
expect "duplex: the job asks for the short edge" "$(duplex_jobs)" $((duplex_before + 1))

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
expect_match "test booklet: the backs, reversed" "$backs" '^ *(2 +7|7 +2) .*sheet 1 of 2, back.*(4 +5|5 +4) .*sheet 2 of 2, back'

summary

#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# booklet-runs end to end, writing files: every failure with its exit status, its one line on
# stderr and nothing written; the run files and the sheets for each pages-per-side, replaced only
# with --force; --help and --version.
# Usage: write_test.sh BOOKLET-RUNS VERSION
set -euo pipefail
tool=${1:?usage: write_test.sh BOOKLET-RUNS VERSION}
version=${2:?usage: write_test.sh BOOKLET-RUNS VERSION}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/cli/lib.sh
. "$here/lib.sh"

work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
cd "$work"

# The fixtures: a good booklet, and one PDF for each way an input can fail.
mkdir in out
make_pdf in/report.pdf 8
make_pdf in/three.pdf 3
make_pdf in/thick.pdf 160
# A print refused before anything is sent keeps nothing in the user's own folder either.
export XDG_DATA_HOME=$work/data
qpdf --empty in/empty.pdf
qpdf --encrypt secret secret 256 -- in/report.pdf in/locked.pdf
qpdf --encrypt '' owner 256 --print=none -- in/report.pdf in/unprintable.pdf
printf '%%PDF-1.4\nthis is no PDF body at all\n' >in/damaged.pdf
printf 'plain text\n' >in/notes.pdf
mkdir in/folder.pdf
mkdir out/readonly
if [ "$(id -u)" -eq 0 ]; then
  unwritable=/proc/self  # root writes anywhere else; procfs takes no new files from anyone
else
  chmod 555 out/readonly
  unwritable=out/readonly
fi

# run NAME ARGS...: runs the tool, keeps its status, stdout and stderr.
run() {
  local name=$1
  shift
  set +e
  "$tool" "$@" >"$work/$name.out" 2>"$work/$name.err" </dev/null
  status=$?
  set -e
  err=$(cat "$work/$name.err")
}

# fails NAME STATUS STDERR-PATTERN ARGS...: the tool fails with STATUS and one stderr line that
# matches, and neither folder changes.
fails() {
  local name=$1 want=$2 pattern=$3 before
  shift 3
  before=$(folder_state in; folder_state out)
  run "$name" "$@"
  expect "$name: exit status" "$status" "$want"
  expect "$name: lines on stderr" "$(wc -l <"$work/$name.err")" 1
  expect_match "$name: stderr" "$err" "^booklet-runs: $pattern"
  expect "$name: nothing on stdout" "$(cat "$work/$name.out")" ""
  expect "$name: the folders are as they were" "$(folder_state in; folder_state out)" "$before"
}

fails missing-file 1 'in/nothing\.pdf: no such file' --output-dir out in/nothing.pdf
fails a-folder 1 'in/folder\.pdf: is a folder' --output-dir out in/folder.pdf
fails not-a-pdf 1 'in/notes\.pdf: is not a PDF' --output-dir out in/notes.pdf
fails damaged 1 'in/damaged\.pdf: is a damaged PDF' --output-dir out in/damaged.pdf
fails no-pages 1 'in/empty\.pdf: is a PDF without pages' --output-dir out in/empty.pdf
fails locked 1 'in/locked\.pdf: is locked with a password' --output-dir out in/locked.pdf
fails print-forbidden 1 'in/unprintable\.pdf: its owner does not allow printing it$' \
  --output-dir out in/unprintable.pdf
fails no-output-folder 1 'out/none/report\.front\.pdf: the folder out/none does not exist' \
  --output-dir out/none in/report.pdf
fails output-not-writable 1 ".*report\.front\.pdf: the folder $unwritable cannot be written" \
  --output-dir "$unwritable" in/report.pdf
fails output-dir-a-file 1 'in/notes\.pdf/report\.front\.pdf: in/notes\.pdf is not a folder' \
  --output-dir in/notes.pdf in/report.pdf
fails output-dir-proc 1 '/proc/report\.front\.pdf: the folder /proc cannot be written' \
  --output-dir /proc in/report.pdf
# A name holding a newline or an escape is quoted, so that the message stays one line.
fails control-bytes-name 1 '"in/two\\nlines\\x1b\.pdf": no such file' \
  --output-dir out "$(printf 'in/two\nlines\033.pdf')"

usage=".*; try 'booklet-runs --help'$"
fails unknown-option 2 "unknown option '--frobnicate'$usage" --frobnicate in/report.pdf
fails per-side-3 2 "--per-side takes 2, 4 or 8, not '3'$usage" --per-side 3 in/report.pdf
fails per-side-without-value 2 "option --per-side needs a value$usage" in/report.pdf --per-side
fails two-files 2 "one FILE\.pdf at a time$usage" in/report.pdf in/three.pdf
fails no-file 2 "no FILE\.pdf given$usage" --sheets
fails paper-path-without-sheets 2 "--reverse-backs and --turn-backs change sheets only$usage" \
  --turn-backs in/report.pdf
fails print-with-output-dir 2 "--print writes no files$usage" --print queue --output-dir out in/report.pdf
fails test-booklet-without-print 2 "--test-booklet needs --print QUEUE$usage" --test-booklet
fails copies-0 2 "--copies takes a number of copies from 1, not '0'$usage" --copies 0 in/report.pdf
fails signature-not-a-number 2 "--signature takes a number of sheets \(0: one booklet\), not 'x'$usage" \
  --signature x in/report.pdf
fails sheet-0 2 "--sheet takes a sheet's number from 1, not '0'$usage" --sheet 0 in/report.pdf
fails unknown-paper 2 "--paper takes a5, a4, a3, letter or legal, not 'b5'$usage" \
  --sheets --paper b5 in/report.pdf
fails paper-without-sheets 2 "--paper is the sheets' size: add --sheets$usage" --paper a3 in/report.pdf
fails creep-without-sheets 2 "--creep moves the pages on the sheets: add --sheets$usage" \
  --creep 0.1 in/report.pdf
fails creep-above-1 2 "--creep takes the paper's thickness in mm, 0 to 1, not '1.5'$usage" \
  --sheets --creep 1.5 in/report.pdf
fails duplex-with-paper-path 2 "--duplex prints both sides at once: --reverse-backs and --turn-backs do not go with it$usage" \
  --sheets --duplex --turn-backs in/report.pdf
fails signature-too-large 1 'in/report\.pdf: a signature of 3 sheets does not fit a booklet of 2 sheets$' \
  --signature 3 --output-dir out in/report.pdf
fails print-duplex-fronts-only 2 "--duplex prints both sides in one job: no --fronts-only or --backs-only$usage" \
  --print queue --duplex --fronts-only in/report.pdf
fails print-backs-only-stack 2 "--backs-only prints the backs as the fronts were made: no --signature.*$usage" \
  --print queue --backs-only --copies 2 in/report.pdf
fails print-test-booklet-stack 2 "--test-booklet prints a small booklet of its own: no --signature.*$usage" \
  --print queue --test-booklet --signature 1
fails print-signature-too-large 1 '.*in/report\.pdf: a signature of 3 sheets does not fit a booklet of 2 sheets$' \
  --print queue --signature 3 in/report.pdf
fails print-creep-too-large 1 '.*in/thick\.pdf: a creep of 1\.0 mm moves the innermost of 40 leaves by 39\.0 mm.*; choose smaller signatures$' \
  --print queue --per-side 8 --creep 1 in/thick.pdf
fails print-sheet-beyond-the-stack 1 '.*in/report\.pdf: has no sheet 5$' \
  --print queue --copies 2 --sheet 5 in/report.pdf
fails print-copies-0 2 "--copies takes a number of copies from 1, not '0'$usage" \
  --print queue --copies 0 in/report.pdf
fails print-unknown-paper 2 "--paper takes a5, a4, a3, letter or legal, not 'b5'$usage" \
  --print queue --paper b5 in/report.pdf
fails sheet-beyond-the-stack 1 'in/report\.pdf: there is no sheet 5, only 1 to 4$' \
  --copies 2 --sheet 5 --output-dir out in/report.pdf

# Outputs that exist already are kept, both of them, unless --force says otherwise.
printf 'older back\n' >out/report.back.pdf
fails back-exists 1 'out/report\.back\.pdf: exists already' --output-dir out in/report.pdf
rm out/report.back.pdf

input_before=$(folder_state in)

# writes NAME EXPECTED-FRONT EXPECTED-BACK ARGS...: the tool writes both files beside each other
# with these page numbers on their pages ("|" between pages, blank pages empty); sheets are named
# apart from run files.
writes() {
  local name=$1 front=$2 back=$3 stem=out/report
  shift 3
  case " $* " in *" --sheets "*) stem=out/report.sheets ;; esac
  run "$name" "$@"
  expect "$name: exit status" "$status" 0
  expect "$name: stderr" "$err" ""
  expect "$name: front pages" "$(page_numbers $stem.front.pdf)" "$front"
  expect "$name: back pages" "$(page_numbers $stem.back.pdf)" "$back"
}

writes pages-2 '8|1|6|3' '4|5|2|7' --output-dir out in/report.pdf
expect_match "pages-2: stdout" "$(cat "$work/pages-2.out")" \
  '^out/report\.front\.pdf, out/report\.back\.pdf: 8 pages \(0 blank at the end\), 2 sheets$'
fails exists-without-force 1 'out/report\.front\.pdf: exists already' --output-dir out in/report.pdf
writes pages-4 '8|1|6|3' '2|7|4|5' --force --per-side 4 --output-dir out in/report.pdf
writes pages-8 '|1||3||5||7' '4||2||8||6|' --force --per-side=8 --output-dir=out in/report.pdf
# The run files are there already: the sheets go beside them, needing no --force.
writes sheets-2 '1 8|3 6' '4 5|2 7' --sheets --output-dir out in/report.pdf
expect_match "sheets-2: stdout" "$(cat "$work/sheets-2.out")" \
  '^out/report\.sheets\.front\.pdf, out/report\.sheets\.back\.pdf: '
writes sheets-4 '1 3 6 8' '2 4 5 7' --force --sheets --per-side 4 --output-dir out in/report.pdf
writes sheets-8 '1 3 5 7' '2 4 6 8' --force --sheets --per-side 8 --output-dir out in/report.pdf
writes sheets-2-reversed '1 8|3 6' '2 7|4 5' --force --sheets --reverse-backs --output-dir out in/report.pdf
# Signatures of one sheet each, collated copies, and sheet 3 of such a stack alone.
writes signatures '4|1|8|5' '6|7|2|3' --force --signature 1 --output-dir out in/report.pdf
expect_match "signatures: stdout" "$(cat "$work/signatures.out")" \
  ': 8 pages \(0 blank at the end\), 2 sheets in 2 signatures of 1 sheet$'
writes copies '1 8|3 6|1 8|3 6' '4 5|2 7|4 5|2 7' --force --sheets --copies 2 --output-dir out in/report.pdf
run one-sheet --sheets --copies 2 --sheet 3 --output-dir out in/report.pdf
expect "one sheet: exit status" "$status" 0
expect "one sheet: its front and back" \
  "$(page_numbers out/report.sheets.sheet-3.front.pdf)/$(page_numbers out/report.sheets.sheet-3.back.pdf)" '1 8/2 7'
# Both sides in one file, and the edge to turn the sheets over.
run duplex --sheets --duplex --creep 0.1 --paper a3 --output-dir out in/report.pdf
expect "duplex: exit status" "$status" 0
expect "duplex: sides" "$(page_numbers out/report.sheets.duplex.pdf)" '1 8|2 7|3 6|4 5'
expect_match "duplex: stdout" "$(cat "$work/duplex.out")" \
  '^out/report\.sheets\.duplex\.pdf: .*turning over the short edge \(two-sided-short-edge\)$'
# Three pages come out as a whole sheet: the fourth page is blank.
run three --output-dir out in/three.pdf
expect "three: exit status" "$status" 0
expect "three: front pages" "$(page_numbers out/three.front.pdf)" '|1'
expect "three: back pages" "$(page_numbers out/three.back.pdf)" '2|3'
expect "the inputs are untouched" "$(folder_state in)" "$input_before"

# Without --output-dir the files go beside the input, whatever the current folder.
cp in/report.pdf "$work/beside.pdf"
(cd / && "$tool" "$work/beside.pdf" >/dev/null)
expect "beside the input" "$(page_numbers "$work/beside.front.pdf")|$(page_numbers "$work/beside.back.pdf")" \
  '8|1|6|3|4|5|2|7'

# A report that cannot be written does not deny the files it reports.
rm -f out/report.front.pdf out/report.back.pdf
set +e
"$tool" --output-dir out in/report.pdf >/dev/full 2>"$work/full.err"
status=$?
set -e
expect "stdout full: exit status" "$status" 1
expect "stdout full: lines on stderr" "$(wc -l <"$work/full.err")" 1
expect_match "stdout full: stderr" "$(cat "$work/full.err")" '^booklet-runs: the run files were written, but standard output cannot be written$'
expect "stdout full: the files are there" "$(page_numbers out/report.front.pdf)|$(page_numbers out/report.back.pdf)" \
  '8|1|6|3|4|5|2|7'

run help --help
expect "--help: exit status" "$status" 0
expect_match "--help: usage on stdout" "$(head -n1 "$work/help.out")" '^Usage:'
expect "--help: stderr" "$err" ""
run version --version
expect "--version: exit status" "$status" 0
expect "--version: stdout" "$(cat "$work/version.out")" "booklet-runs $version"

summary

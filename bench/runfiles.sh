#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Writing both runs of a 1,008-page, ~30 MB PDF, as run files and as sheets, against qpdf
# writing the front run alone with its page list, in one run, alternating, medians over N runs;
# and the peak memory of each. A thick booklet's sheets (signatures of 8 sheets, 2 copies, creep)
# against the plain sheets of the same document. The peak memory of a 600-page text manual's
# sheets, against the 62 MB pdfjam took for such manuals.
# Usage: bench/runfiles.sh BUILD-DIR [RUNS]
set -euo pipefail
build=${1:?usage: runfiles.sh BUILD-DIR [RUNS]}
runs=${2:-5}
tool=$build/bench/runfiles_tool
pages=1008

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$tool" make "$work/in.pdf" "$pages"
"$tool" manual "$work/manual.pdf" 600
mkdir "$work/out"
list=$("$tool" list "$pages" 2)

# One warm-up each, so that all start from warm file caches.
qpdf --empty --pages "$work/in.pdf" "$list" -- "$work/qpdf.pdf"
"$tool" write "$work/in.pdf" "$work/out" pages 2
for i in $(seq "$runs"); do
  "$tool" measure qpdf --empty --pages "$work/in.pdf" "$list" -- "$work/qpdf.pdf" >>"$work/qpdf"
  "$tool" measure "$tool" write "$work/in.pdf" "$work/out" pages 2 >>"$work/pages"
  "$tool" measure "$tool" write "$work/in.pdf" "$work/out" sheets 2 >>"$work/sheets2"
  "$tool" measure "$tool" write "$work/in.pdf" "$work/out" sheets 8 >>"$work/sheets8"
  "$tool" measure "$tool" write "$work/in.pdf" "$work/out" thick 2 >>"$work/thick2"
  "$tool" sheet "$work/in.pdf" 8 >>"$work/one"
  "$tool" measure "$tool" write "$work/manual.pdf" "$work/out" sheets 2 >>"$work/manual"
done

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
q_ms=$(cut -d' ' -f1 "$work/qpdf" | median)
printf 'input: %d pages, %d bytes; median of %d runs\n' "$pages" "$(stat -c %s "$work/in.pdf")" "$runs"
printf '%-40s %10s %12s %10s\n' "" "ms" "peak KiB" "vs qpdf"
for what in qpdf pages sheets2 sheets8 thick2; do
  case $what in
    qpdf) name="qpdf --pages, front run only" ;;
    pages) name="run files, both runs" ;;
    sheets2) name="sheets 2 per side, both runs" ;;
    sheets8) name="sheets 8 per side, both runs" ;;
    thick2) name="2 per side, signatures, 2 copies, creep" ;;
  esac
  ms=$(cut -d' ' -f1 "$work/$what" | median)
  kib=$(cut -d' ' -f2 "$work/$what" | median)
  printf '%-40s %10s %12s %10s\n' "$name" "$ms" "$kib" "$(ratio "$ms" "$q_ms")"
done
printf '%-40s %10s\n' "one sheet's back, 8 per side, in memory" "$(cut -d' ' -f1 "$work/one" | median)"
thick_ms=$(cut -d' ' -f1 "$work/thick2" | median)
sheets_ms=$(cut -d' ' -f1 "$work/sheets2" | median)
printf '%-40s %10s\n' "thick against plain sheets, 2 per side" "$(ratio "$thick_ms" "$sheets_ms")"
printf '%-40s %10s %12s\n' "600-page manual, sheets 2 per side" \
  "$(cut -d' ' -f1 "$work/manual" | median)" "$(cut -d' ' -f2 "$work/manual" | median)"
echo "goals: both runs within 2.00 x qpdf; thick within 1.25 x plain sheets; peak below 102400 KiB; the manual's below 63488 KiB"

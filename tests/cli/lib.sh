# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the tool's tests: checks that count and report, PDFs made for them, and the numbers
# read back from a PDF's pages.
passed=0 failed=0
ok() { passed=$((passed + 1)); }
not_ok() {
  failed=$((failed + 1))
  echo "FAILED: $*" >&2
}
# expect DESCRIPTION ACTUAL EXPECTED
expect() {
  if [ "$2" = "$3" ]; then ok; else not_ok "$1: got '$2', expected '$3'"; fi
}
# expect_match DESCRIPTION TEXT PATTERN (grep -E)
expect_match() {
  if grep -Eq -- "$3" <<<"$2"; then ok; else not_ok "$1: '$2' does not match '$3'"; fi
}
summary() {
  echo "$(basename "$0"): $passed passed, $failed failed"
  [ "$failed" -eq 0 ]
}

# make_pdf FILE COUNT: COUNT A4 pages, each saying "Page N" in text.
make_pdf() {
  local boxes=() i
  for ((i = 0; i < $2; i++)); do boxes+=("595 842"); done
  make_pdf_of_pages "$1" "${boxes[@]}"
}

# make_pdf_of_pages FILE "WIDTH HEIGHT [TURN]"...: a PDF of those pages, in points and degrees
# clockwise, each saying "Page N" in text. qpdf rebuilds the cross-reference table that this
# leaves out.
make_pdf_of_pages() {
  local out=$1 count=$(($# - 1)) i=0 kids= body box width height turn
  shift
  for ((i = 0; i < count; i++)); do kids+="$((4 + 2 * i)) 0 R "; done
  body="%PDF-1.4
1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj
2 0 obj << /Type /Pages /Kids [$kids] /Count $count >> endobj
3 0 obj << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> endobj
"
  i=0
  for box in "$@"; do
    read -r width height turn <<<"$box"
    local content="BT /F1 60 Tf 100 400 Td (Page $((i + 1))) Tj ET"
    body+="$((4 + 2 * i)) 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 $width $height]${turn:+ /Rotate $turn} /Resources << /Font << /F1 3 0 R >> >> /Contents $((5 + 2 * i)) 0 R >> endobj
$((5 + 2 * i)) 0 obj << /Length ${#content} >> stream
$content
endstream endobj
"
    i=$((i + 1))
  done
  body+="trailer << /Size $((4 + 2 * count)) /Root 1 0 R >>
%%EOF
"
  printf '%s' "$body" >"$out.raw"
  qpdf --static-id "$out.raw" "$out" 2>/dev/null || [ $? -eq 3 ]
  rm -f "$out.raw"
}

# page_numbers FILE: for each page, the numbers of its "Page N" texts in ascending order, pages
# joined by "|": "1 8|3 6". A PDF that cannot be read gives "unreadable".
page_numbers() {
  local pages p numbers=()
  pages=$(pdfinfo "$1" 2>/dev/null | awk '/^Pages:/ { print $2 }')
  [ -n "$pages" ] || { echo unreadable; return; }
  for ((p = 1; p <= pages; p++)); do
    numbers+=("$(pdftotext -f "$p" -l "$p" -layout "$1" - | grep -o 'Page [0-9]*' | awk '{ print $2 }' |
      sort -n | paste -sd' ')")
  done
  local IFS='|'
  echo "${numbers[*]}"
}

# The state of a folder, names, sizes and contents, to see that nothing in it changed.
folder_state() { (cd "$1" && find . -type f -exec md5sum {} + | sort -k2); }

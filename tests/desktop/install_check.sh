#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What a desktop and a packager get from a build: the menu entry and the metadata pass their
# validators, `cmake --install` puts every file where the desktop looks for it and the PDF
# window's module where the program looks for it, and the Debian package holds the same files
# and depends on Qt's widget library, on the fonts, and on the PDF libraries the module needs. The
# package is only unpacked into a temporary folder, never installed.
set -euo pipefail

build=$(cd "${1:?usage: install_check.sh BUILD-DIR DESKTOP-ID LIBDIR}" && pwd)
id=${2:?usage: install_check.sh BUILD-DIR DESKTOP-ID LIBDIR}
libdir=${3:?usage: install_check.sh BUILD-DIR DESKTOP-ID LIBDIR}
for tool in desktop-file-validate appstreamcli cpack dpkg-deb dpkg-shlibdeps readelf cupstestppd; do
  command -v "$tool" >/dev/null || { echo "install check: $tool is missing (scripts/deps test installs it)" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
passed=0 failed=0
check() {  # check DESCRIPTION COMMAND...
  local what=$1
  shift
  if "$@" >"$work/out" 2>&1; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
    echo "install check: FAILED: $what" >&2
    cat "$work/out" >&2
  fi
}
# A PNG's width and height from its header.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $3 * 256 + $4, $7 * 256 + $8 }'; }
has_png_of_size() { [ "$(png_size "$1")" = "$2x$2" ]; }
same_files() { diff <(cd "$1" && find . -type f | sort) <(cd "$2" && find . -type f | sort); }
depends_on() { grep -Eq "(^|, )$2( |,|$)" <<<"$1"; }
not() { ! "$@"; }

# The package's maintainer scripts, run against stand-ins for CUPS's tools that note their
# arguments, never against this machine's CUPS: the queue "Booklet" is made on installing, on the
# package's printer model at the system's paper, and removed on removing; an upgrade sets the
# queue's policy again and keeps the rest, but moves a queue off the generic PDF printer that
# earlier versions used; a missing CUPS, server or model, or a failing lpadmin, is a warning and
# never a failed install.
# maintainer CONTROL-DIR SCRIPT ARGUMENT TOOLS LPSTAT LPINFO LPADMIN [QUEUE]: runs the script with
# the stand-ins TOOLS (some of lpadmin lpstat lpinfo lpoptions): lpstat -r saying the server runs
# for LPSTAT 0 (and ending with 0 either way, as it does), lpstat -p ending with QUEUE (LPSTAT
# unless given: 0 when the queue is there), lpinfo -m listing LPINFO, lpoptions naming the queue's
# model $queue_model, and lpadmin ending with LPADMIN; the system's paper is $paper ("" for no
# word of it); prints "status N", the tools' calls, and "warned" if it did.
queue_model="Moravel Booklet, opens the document in the booklet planner" paper=letter
maintainer() {
  local control=$1 script=$2 argument=$3 tools=$4 queue=${8:-$5} tool stubs=$work/stubs status=0
  rm -rf "$stubs" && mkdir -p "$stubs" && : >"$work/calls"
  echo "# the system's paper" >"$work/papersize"
  [ -z "$paper" ] || echo "  $paper" >>"$work/papersize"
  for tool in $tools; do
    cat >"$stubs/$tool" <<STUB
#!/bin/sh
echo "$tool \$*" >>"$work/calls"
case "$tool \$1" in
  "lpinfo -m") printf '%s\n' "$6" ;;
  "lpstat -r") [ $5 -eq 0 ] && echo "scheduler is running" || echo "scheduler is not running" ;;
  "lpstat -p") exit $queue ;;
  "lpoptions -p") echo "copies=1 printer-info='Брошюра' printer-make-and-model='$queue_model' printer-state=3" ;;
  lpadmin*) exit $7 ;;
esac
exit 0
STUB
    chmod +x "$stubs/$tool"
  done
  env -i PATH="$stubs:/usr/bin:/bin" PAPERCONF="$work/papersize" sh "$control/$script" "$argument" \
    2>"$work/warning" || status=$?
  echo "status $status"
  cat "$work/calls"
  [ -s "$work/warning" ] && echo warned
  return 0
}
same_text() { [ "$1" = "$2" ] || { echo "got:"; echo "$1"; echo "expected:"; echo "$2"; return 1; }; }
check_maintainer_scripts() {
  local control=$1 model=lsb/usr/booklet-planner/booklet.ppd all="lpadmin lpstat lpinfo lpoptions"
  local models="lsb/usr/cupsfilters/Generic-PDF_Printer-PDF.ppd Generic PDF Printer
$model Moravel Booklet"
  local made="lpadmin -p Booklet -E -v booklet:/ -m $model -o PageSize=Letter -D Брошюра -o printer-is-shared=false -o printer-error-policy=abort-job -o printer-op-policy=authenticated"
  local policy="lpadmin -p Booklet -o printer-op-policy=authenticated"
  check "the package's postinst is executable" test -x "$control/postinst"
  check "the package's prerm is executable" test -x "$control/prerm"
  check "postinst makes the queue" same_text "$(maintainer "$control" postinst configure "$all" 0 "$models" 0 1)" \
    "status 0
lpstat -r
lpstat -p Booklet
lpinfo -m
$made"
  # The system's paper as libpaper spells it, each as the model names it; A4 for no word or one
  # the model lacks.
  local row said
  for row in "A4:A4" "legal:Legal" ":A4" "tabloid:A4"; do
    said=${row%%:*}
    check "postinst makes the queue at the system's paper: ${said:-no word}" same_text \
      "$(paper=${row%%:*} maintainer "$control" postinst configure "$all" 0 "$models" 0 1 | grep -o 'PageSize=[^ ]*')" \
      "PageSize=${row#*:}"
  done
  check "postinst on an upgrade sets the policy and keeps the rest" same_text "$(maintainer "$control" postinst configure "$all" 0 "$models" 0 0)" \
    "status 0
lpstat -r
lpstat -p Booklet
$policy
lpoptions -p Booklet"
  local off_generic="status 0
lpstat -r
lpstat -p Booklet
$policy
lpoptions -p Booklet
lpinfo -m"
  check "postinst on an upgrade moves the queue off the generic PDF printer" same_text \
    "$(queue_model="Generic PDF Printer" maintainer "$control" postinst configure "$all" 0 "$models" 0 0)" \
    "$off_generic
lpadmin -p Booklet -m $model -o PageSize=Letter"
  check "postinst on an upgrade off the generic PDF printer without the model warns and succeeds" same_text \
    "$(queue_model="Generic PDF Printer" maintainer "$control" postinst configure "$all" 0 "${models%%$'\n'*}" 0 0)" \
    "$off_generic
warned"
  check "postinst on an upgrade with lpadmin failing warns and succeeds" same_text "$(maintainer "$control" postinst configure "$all" 0 "$models" 1 0)" \
    "status 0
lpstat -r
lpstat -p Booklet
$policy
lpoptions -p Booklet
warned"
  check "postinst without CUPS warns and succeeds" same_text "$(maintainer "$control" postinst configure "" 0 "" 0)" \
    "status 0
warned"
  check "postinst with no server answering warns and succeeds" same_text "$(maintainer "$control" postinst configure "$all" 1 "$models" 0)" \
    "status 0
lpstat -r
warned"
  check "postinst without the package's model warns and succeeds" same_text "$(maintainer "$control" postinst configure "$all" 0 "${models%%$'\n'*}" 0 1)" \
    "status 0
lpstat -r
lpstat -p Booklet
lpinfo -m
warned"
  check "postinst with lpadmin failing warns and succeeds" same_text "$(maintainer "$control" postinst configure "$all" 0 "$models" 1 1)" \
    "status 0
lpstat -r
lpstat -p Booklet
lpinfo -m
$made
warned"
  check "prerm removes the queue" same_text "$(maintainer "$control" prerm remove "$all" 0 "" 0)" \
    "status 0
lpstat -p Booklet
lpadmin -x Booklet"
  check "prerm keeps the queue for an upgrade" same_text "$(maintainer "$control" prerm upgrade "$all" 0 "" 0)" "status 0"
  check "prerm without CUPS succeeds" same_text "$(maintainer "$control" prerm remove "" 0 "" 0)" "status 0"
}

entry=$build/desktop/share/applications/$id.desktop
metainfo=$build/desktop/share/metainfo/$id.metainfo.xml
check "desktop-file-validate on the menu entry" desktop-file-validate "$entry"
check "appstreamcli validate on the metadata" appstreamcli validate --no-net "$metainfo"

prefix=$work/prefix
check "cmake --install into a prefix" cmake --install "$build" --prefix "$prefix"
exec=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
icon=$(sed -n 's/^Icon=//p' "$entry")
check "the entry's program is in bin/" test -x "$prefix/bin/$exec"
check "booklet-runs runs from bin/" grep -q "^booklet-runs [0-9]" <(env -i "$prefix/bin/booklet-runs" --version)
check "the entry opens PDFs" grep -qx 'MimeType=application/pdf;' "$entry"
check "the entry passes the file on" grep -qx 'Exec=booklet-planner %f' "$entry"
check "the entry is started on the session bus" grep -qx 'DBusActivatable=true' "$entry"
service=share/dbus-1/services/$id.service
check "the bus's service file names the program" grep -qx "Name=$id" "$prefix/$service"
check "the bus starts the installed program" grep -qx "Exec=$prefix/bin/$exec" "$prefix/$service"
# CUPS runs a backend as root only when nobody else may run it.
check "the CUPS backend is lib/cups/backend/booklet, mode 0700" \
  test "$(stat -c %a "$prefix/lib/cups/backend/booklet" 2>/dev/null)" = 700
check "the CUPS backend names its device" grep -q '^direct booklet:/ ' <("$prefix/lib/cups/backend/booklet")
check "the PDF module is in $libdir/booklet-planner/" test -f "$prefix/${libdir}/booklet-planner/booklet-pdf.so"
check "the program looks for it there" grep -qa "\.\./$libdir/booklet-planner" "$prefix/bin/$exec"
# The program itself loads no PDF library at start-up; the module does, when a PDF is opened.
program_needs() { readelf -d "$prefix/bin/$exec" | grep -q "NEEDED.*$1"; }
module_needs() { readelf -d "$prefix/${libdir}/booklet-planner/booklet-pdf.so" | grep -q "NEEDED.*$1"; }
check "the program does not link QtPdf" not program_needs libQt6Pdf
check "the program does not link qpdf" not program_needs libqpdf
check "the module links QtPdf" module_needs libQt6Pdf
check "the module links qpdf" module_needs libqpdf
check "the program does not link libcups" not program_needs libcups
check "the module links libcups" module_needs libcups
check "the entry is in share/applications/" test -f "$prefix/share/applications/$id.desktop"
check "the metadata is in share/metainfo/" test -f "$prefix/share/metainfo/$id.metainfo.xml"
check "the metadata launches the entry" grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo"
for size in 16 32 48 64 128 256; do
  check "the entry's icon at $size px" has_png_of_size "$prefix/share/icons/hicolor/${size}x$size/apps/$icon.png" "$size"
done
check "the printer's model is in share/ppd/booklet-planner/ and passes cupstestppd" \
  cupstestppd -q "$prefix/share/ppd/booklet-planner/booklet.ppd"
check "the licence statement is in share/doc/" grep -q "^License: GPL-3.0-or-later" "$prefix/share/doc/booklet-planner/copyright"
check "the metadata names the licence" grep -q "<project_license>GPL-3.0-or-later</project_license>" "$metainfo"
check "the entry's scalable icon" grep -q "<svg" "$prefix/share/icons/hicolor/scalable/apps/$icon.svg"

check "cpack -G DEB" cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/package"
deb=$(find "$work/package" -maxdepth 1 -name '*.deb' | head -n1)
if [ -n "$deb" ]; then
  check "dpkg-deb -x" dpkg-deb -x "$deb" "$work/unpacked"
  check "the package holds the installed files under /usr" same_files "$prefix" "$work/unpacked/usr"
  depends=$(dpkg-deb -f "$deb" Depends)
  check "the package depends on Qt's widgets: $depends" depends_on "$depends" libqt6widgets6
  check "the package depends on the fonts: $depends" depends_on "$depends" fonts-liberation
  check "the package depends on QtPdf: $depends" depends_on "$depends" libqt6pdf6
  check "the package depends on qpdf: $depends" depends_on "$depends" 'libqpdf[0-9]+'
  check "the package depends on libcups: $depends" depends_on "$depends" libcups2
  check "the package holds the module under /usr" test -f "$work/unpacked/usr/${libdir}/booklet-planner/booklet-pdf.so"
  check "the package's bus service starts /usr/bin/$exec" grep -qx "Exec=/usr/bin/$exec" "$work/unpacked/usr/$service"
  check "the package's backend is root's, mode 0700" grep '^-rwx------ root/root .* ./usr/lib/cups/backend/booklet$' <(dpkg-deb -c "$deb")
  check "dpkg-deb -e" dpkg-deb -e "$deb" "$work/control"
  check_maintainer_scripts "$work/control"
else
  failed=$((failed + 1))
  echo "install check: FAILED: cpack made no .deb" >&2
fi

echo "install check: $passed passed, $failed failed"
[ "$failed" -eq 0 ]

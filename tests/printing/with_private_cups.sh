#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test command against a private CUPS server with the queues named before "--", each on
# the generic PDF printer with a file device; exports CUPS_SERVER and PRIVATE_CUPS_DIR (the
# printed files are PRIVATE_CUPS_DIR/printed/QUEUE.pdf). The server is stopped and its folder
# removed whatever the result; on a failure the server's error log is shown. A queue named
# "failing" has a device that always fails instead, and gives up (aborts) its jobs when it does;
# the server then has a ServerBin of its own, the system's programs and that device's backend.
# Usage: with_private_cups.sh QUEUE... -- COMMAND [ARG...]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/printing/private_cups.sh
. "$here/private_cups.sh"

queues=()
while [ $# -gt 0 ] && [ "$1" != -- ]; do queues+=("$1"); shift; done
[ $# -gt 1 ] || { echo "usage: $0 QUEUE... -- COMMAND [ARG...]" >&2; exit 2; }
shift

work=$(mktemp -d)
status=1
finish() {
  stop_private_cups
  [ "$status" -eq 0 ] || show_private_cups_log
  rm -rf "$work"
}
trap finish EXIT
trap 'exit 1' INT TERM HUP

# make_failing_backend: the ServerBin with the backend "failing", which reads the job and fails.
make_failing_backend() {
  local bin=$work/serverbin part
  mkdir -p "$bin/backend"
  for part in cgi-bin daemon driver filter monitor notifier; do
    [ -e "/usr/lib/cups/$part" ] && ln -s "/usr/lib/cups/$part" "$bin/$part"
  done
  cat >"$work/failing" <<'BACKEND'
#!/bin/sh
[ $# -eq 0 ] && { echo 'direct failing "Unknown" "A device that always fails"'; exit 0; }
cat >/dev/null
echo "ERROR: the device failed" >&2
exit 1
BACKEND
  # As root the server runs a backend as root only when root owns it and nobody else may run it.
  if [ "$(id -u)" -eq 0 ]; then
    install -o root -g root -m 0700 "$work/failing" "$bin/backend/failing"
  else
    install -m 0755 "$work/failing" "$bin/backend/failing"
  fi
  chmod 755 "$bin" "$bin/backend"
}
private_cups_extra_config() { echo "ServerBin $work/serverbin" >>"$1/cups-files.conf"; }

failing=
for queue in "${queues[@]}"; do [ "$queue" != failing ] || failing=yes; done
if [ -n "$failing" ]; then make_failing_backend; else unset -f private_cups_extra_config; fi
start_private_cups "$work"
for queue in "${queues[@]}"; do
  if [ "$queue" = failing ]; then
    lpadmin -p failing -E -v failing:/ -m "$(private_pdf_driver)" \
      -o printer-error-policy=abort-job 2>&1 | grep -v 'drivers are deprecated' >&2 || true
  else
    add_private_queue "$queue"
  fi
done
export PRIVATE_CUPS_DIR=$cups_dir
# The clients read no settings of the machine or of the user: no lpoptions, no default from the
# environment.
export CUPS_SERVERROOT=$cups_dir HOME=$work/home
unset LPDEST PRINTER
mkdir -p "$HOME"
set +e
"$@"
status=$?
set -e
exit "$status"

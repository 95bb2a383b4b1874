#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a test command against a private CUPS server with the queues named before "--", each on
# the generic PDF printer with a file device; exports CUPS_SERVER and PRIVATE_CUPS_DIR (the
# printed files are PRIVATE_CUPS_DIR/printed/QUEUE.pdf). The server is stopped and its folder
# removed whatever the result; on a failure the server's error log is shown.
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

start_private_cups "$work"
for queue in "${queues[@]}"; do add_private_queue "$queue"; done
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

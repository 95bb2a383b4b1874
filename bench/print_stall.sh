#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The PDF window's longest event-loop stall while it opens a 20,000-page PDF, prints its fronts
# in signatures with a creep, lets them go, sends the backs to another printer and drops them,
# follows one sheet printed again while the print server stops answering, and is closed mid-job;
# goal: under 50 ms in every phase. Runs against the tests' private print server, on a queue
# that holds jobs and another.
# Usage: bench/print_stall.sh BUILD-DIR [PAGES]
set -euo pipefail
build=${1:?usage: print_stall.sh BUILD-DIR [PAGES]}
pages=${2:-20000}
here=$(cd "$(dirname "$0")" && pwd)
exec "$here/../tests/printing/with_private_cups.sh" held plain -- bash -c '
  set -euo pipefail
  lpadmin -p held -o job-hold-until-default=indefinite
  # The private server, found by its own configuration file: the one this run started.
  server=$(pgrep -f "^cupsd -f -c $PRIVATE_CUPS_DIR/cupsd.conf" | head -n1)
  [ -n "$server" ] || { echo "the private print server was not found" >&2; exit 1; }
  "$0" "$1" held plain "$server"
' "$build/bench/print_stall" "$pages"

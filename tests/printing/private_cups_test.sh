#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The tests' print server itself: it answers once started, it has no way to the machine's system
# bus, stopping it never signals a process that is no longer it, and its watchdog ends with it.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=tests/printing/private_cups.sh
. "$here/private_cups.sh"
# shellcheck source=tests/cli/lib.sh
. "$here/../cli/lib.sh"

work=$(mktemp -d)
trap 'stop_private_cups; rm -rf "$work"' EXIT

children_of() {  # the PIDs whose parent is $1, from /proc alone
  local stat
  for stat in /proc/[0-9]*/stat; do
    { read -r stat <"$stat"; } 2>/dev/null || continue
    # shellcheck disable=SC2086
    set -- "$1" ${stat##*) }
    [ "$3" = "$1" ] && echo "${stat%% *}"
  done
}

watchdogs() {  # the subshells this shell left running besides the server
  local pid count=0
  for pid in $(children_of $$); do
    [ "$pid" != "$cups_pid" ] && [ "$pid" != "$BASHPID" ] && [ "$(cat "/proc/$pid/comm" 2>/dev/null)" = bash ] && count=$((count + 1))
  done
  echo "$count"
}

# A server slow to start, as on a loaded machine: started only once it answers.
mkdir "$work/bin"
printf '#!/bin/sh\nsleep 2\nexec %s "$@"\n' "$(command -v cupsd)" >"$work/bin/cupsd"
chmod +x "$work/bin/cupsd"
PATH=$work/bin:$PATH start_private_cups "$work/cups"
expect "started: the scheduler answers" "$(LC_ALL=C lpstat -r 2>&1)" "scheduler is running"
expect "the server's system bus is none of the machine's" \
  "$(tr '\0' '\n' <"/proc/$cups_pid/environ" | grep '^DBUS_SYSTEM_BUS_ADDRESS=')" \
  "DBUS_SYSTEM_BUS_ADDRESS=unix:path=$work/cups/no-system-bus"
expect "one watchdog while the server runs" "$(watchdogs)" 1

# Another process under the server's PID (as after a reuse) is not the server.
started=$cups_started
sleep 30 &
other=$!
if process_is "$other" "$started"; then not_ok "a process with another start time passed for the server"; else ok; fi
kill "$other"

# Stopped from outside: the watchdog goes with the server.
kill "$cups_pid"
for _ in $(seq 50); do [ "$(watchdogs)" -eq 0 ] && break; sleep 0.2; done
expect "the watchdog ends once the server is gone" "$(watchdogs)" 0
# The server gone, stopping it signals nothing (its PID may be someone else's by now).
cups_started=$started
stop_private_cups
ok
summary

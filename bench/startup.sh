#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Start-up time (launch until the window is mapped) and peak memory of the program against a
# minimal Qt Widgets program built the same way, in one run, alternating, medians over N runs.
# Usage: bench/startup.sh BUILD-DIR [RUNS]
set -euo pipefail
build=${1:?usage: startup.sh BUILD-DIR [RUNS]}
runs=${2:-15}
program=$build/src/app/booklet-planner
yardstick=$build/bench/minimal_window
watch=$build/bench/map_watch

work=$(mktemp -d)
xvfb_pid=
cleanup() { [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT
. "$(dirname "$0")/../scripts/lib/private_display.sh"
start_private_display "$work"
export QT_QPA_PLATFORM=xcb
# A desktop session names its bus. Without one, the first widget that reports to accessibility
# makes D-Bus walk PATH for dbus-launch, a cost of this bare machine and not of the programs;
# a bus address that answers at once stands in for the session's.
export DBUS_SESSION_BUS_ADDRESS=unix:path=$work/no-session-bus
mkdir -m 700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime

# One warm-up each, so that both start from warm file caches.
"$watch" 200 "$program" >/dev/null
"$watch" 200 "$yardstick" >/dev/null
for i in $(seq "$runs"); do
  "$watch" 300 "$program" >>"$work/program"
  "$watch" 300 "$yardstick" >>"$work/yardstick"
done

median() { sort -n | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
p_ms=$(cut -d' ' -f1 "$work/program" | median)
y_ms=$(cut -d' ' -f1 "$work/yardstick" | median)
p_kib=$(cut -d' ' -f2 "$work/program" | median)
y_kib=$(cut -d' ' -f2 "$work/yardstick" | median)
printf '%-26s %12s %12s %8s\n' "median of $runs runs" "program" "minimal" "ratio"
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }
printf '%-26s %12s %12s %8s\n' "launch to mapped (ms)" "$p_ms" "$y_ms" "$(ratio "$p_ms" "$y_ms")"
printf '%-26s %12s %12s %8s\n' "peak memory (KiB)" "$p_kib" "$y_kib" "$(ratio "$p_kib" "$y_kib")"

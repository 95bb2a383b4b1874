# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by scripts that drive a program in an X server of their own.
# start_private_display WORK-DIR [WIDTHxHEIGHT]: starts Xvfb, with a screen of that size (1024x768
# unless told), on a display it picks itself (so runs side by side never share one), exports
# DISPLAY, sets xvfb_pid for the caller's clean-up, and waits until the server answers. -noreset
# keeps the server up when short-lived clients leave.
start_private_display() {
  local work=$1 size=${2:-1024x768} number
  mkfifo "$work/display"
  Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 "${size}x24" 3>"$work/display" >"$work/xvfb.log" 2>&1 &
  xvfb_pid=$!
  if ! read -r -t 30 number <"$work/display"; then
    echo "Xvfb did not start:" >&2
    cat "$work/xvfb.log" >&2
    return 1
  fi
  export DISPLAY=:$number
  for _ in $(seq 100); do xdotool getmouselocation >/dev/null 2>&1 && return 0; sleep 0.1; done
  echo "Xvfb on $DISPLAY does not answer" >&2
  return 1
}

# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the printing tests: a CUPS server of their own, never the machine's.
# start_private_cups WORK-DIR: starts `cupsd -f` with its configuration, spool, cache, state and
# logs under WORK-DIR, listening only on WORK-DIR/cups.sock (no TCP port, so runs side by side
# never collide), exports CUPS_SERVER to that socket, sets cups_pid, and waits until it answers.
# add_private_queue NAME: a queue on the generic PDF printer of cups-filters whose device is the
# file WORK-DIR/printed/NAME.pdf (each job replaces it).
# stop_private_cups: stops the server and waits for it; safe to call twice.
# show_private_cups_log: the server's error log on stderr, for a failure.
start_private_cups() {
  cups_dir=$1
  cups_pid=
  cups_pdf_driver=
  local user group
  user=$(id -un)
  group=$(id -gn)
  mkdir -p "$cups_dir"/{spool/temp,cache,state,log,printed,ssl}
  # The filters run as the configured user; as root that is lp, which must reach these folders.
  # Should the caller be killed outright, the watchdog below removes WORK-DIR itself.
  chmod 755 "$cups_dir" "$cups_dir/printed"
  cat >"$cups_dir/cupsd.conf" <<CONF
LogLevel debug
Listen $cups_dir/cups.sock
Browsing No
WebInterface No
DefaultAuthType None
MaxJobs 0
<Location />
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
  {
    echo "FileDevice Yes"
    echo "ServerRoot $cups_dir"
    echo "RequestRoot $cups_dir/spool"
    echo "TempDir $cups_dir/spool/temp"
    echo "CacheDir $cups_dir/cache"
    echo "StateDir $cups_dir/state"
    echo "ServerKeychain $cups_dir/ssl"
    echo "AccessLog $cups_dir/log/access_log"
    echo "ErrorLog $cups_dir/log/error_log"
    echo "PageLog $cups_dir/log/page_log"
    echo "Printcap $cups_dir/printcap"
    # A normal user cannot switch to lp: the server and its filters run as that user.
    if [ "$(id -u)" -ne 0 ]; then
      echo "User $user"
      echo "Group $group"
    fi
  } >"$cups_dir/cups-files.conf"
  # A caller may add lines of its own to the two files before the server reads them.
  if declare -F private_cups_extra_config >/dev/null; then private_cups_extra_config "$cups_dir"; fi
  # A session of its own: signals meant for the tests (a Ctrl+C) reach it only through the traps.
  setsid cupsd -f -c "$cups_dir/cupsd.conf" -s "$cups_dir/cups-files.conf" </dev/null >"$cups_dir/log/cupsd.out" 2>&1 &
  cups_pid=$!
  # Should the calling shell be killed outright, its traps never run: this stops the server then
  # and removes its folder.
  (
    while kill -0 $$ 2>/dev/null && kill -0 "$cups_pid" 2>/dev/null; do sleep 1; done
    kill -0 $$ 2>/dev/null && exit 0
    kill "$cups_pid" 2>/dev/null || true
    for _ in $(seq 50); do kill -0 "$cups_pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$cups_pid" 2>/dev/null || true
    rm -rf "$cups_dir"
  ) </dev/null >/dev/null 2>&1 &
  export CUPS_SERVER=$cups_dir/cups.sock
  for _ in $(seq 150); do
    if ! kill -0 "$cups_pid" 2>/dev/null; then
      echo "cupsd stopped at start:" >&2
      show_private_cups_log
      return 1
    fi
    lpstat -r >/dev/null 2>&1 && return 0
    sleep 0.2
  done
  echo "cupsd does not answer on $CUPS_SERVER" >&2
  show_private_cups_log
  return 1
}

# Asked once per server: listing the drivers takes seconds.
private_pdf_driver() {
  [ -n "${cups_pdf_driver:-}" ] ||
    cups_pdf_driver=$(lpinfo -m 2>/dev/null | awk '/Generic-PDF_Printer-PDF\.ppd/ { print $1; exit }')
  echo "$cups_pdf_driver"
}

add_private_queue() {
  local name=$1 driver
  private_pdf_driver >/dev/null
  driver=$cups_pdf_driver
  if [ -z "$driver" ]; then
    echo "lpinfo -m lists no generic PDF printer (cups-filters is missing?)" >&2
    return 1
  fi
  lpadmin -p "$name" -E -v "file://$cups_dir/printed/$name.pdf" -m "$driver" 2>&1 |
    grep -v 'drivers are deprecated' >&2 || true
  lpstat -p "$name" >/dev/null 2>&1 || { echo "lpadmin did not make queue $name" >&2; return 1; }
}

stop_private_cups() {
  [ -n "${cups_pid:-}" ] || return 0
  kill "$cups_pid" 2>/dev/null || true
  for _ in $(seq 50); do
    kill -0 "$cups_pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -9 "$cups_pid" 2>/dev/null || true
  wait "$cups_pid" 2>/dev/null || true
  cups_pid=
}

show_private_cups_log() {
  echo "--- cupsd error_log without its debug lines (all of it is in $cups_dir/log) ---" >&2
  cat "$cups_dir/log/cupsd.out" >&2 2>/dev/null || true
  grep -v '^[Dd] ' "$cups_dir/log/error_log" >&2 2>/dev/null || true
  echo "--- end of cupsd error_log ---" >&2
}

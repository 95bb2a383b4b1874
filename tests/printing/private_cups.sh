# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the printing tests: a CUPS server of their own, never the machine's.
# start_private_cups WORK-DIR: starts `cupsd -f` with its configuration, spool, cache, state and
# logs under WORK-DIR, listening only on WORK-DIR/cups.sock (no TCP port, so runs side by side
# never collide), exports CUPS_SERVER to that socket, sets cups_pid, and waits until the
# scheduler answers. The server has no way to the machine's system bus (D-Bus notifications,
# Avahi): its address points at a socket that does not exist.
# Besides the default policy there are two a queue may be given with
# `lpadmin -p NAME -o printer-op-policy=POLICY`: "password" asks for a password (Basic) to print,
# "nocancel" lets nobody cancel a job (Forbidden).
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
  # Tests read the log from its start: it is never rotated, as a rotation loses what they look for.
  cat >"$cups_dir/cupsd.conf" <<CONF
LogLevel debug
MaxLogSize 0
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
<Policy password>
  <Limit Create-Job Print-Job Print-URI Validate-Job Send-Document>
    AuthType Basic
    Require valid-user
    Order deny,allow
  </Limit>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
<Policy nocancel>
  <Limit Cancel-Job Cancel-Jobs Cancel-My-Jobs Purge-Jobs>
    AuthType Default
    Require user nobody-at-all
    Order deny,allow
  </Limit>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
SetEnv DBUS_SYSTEM_BUS_ADDRESS unix:path=$cups_dir/no-system-bus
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
  DBUS_SYSTEM_BUS_ADDRESS=unix:path=$cups_dir/no-system-bus \
    setsid cupsd -f -c "$cups_dir/cupsd.conf" -s "$cups_dir/cups-files.conf" </dev/null >"$cups_dir/log/cupsd.out" 2>&1 &
  cups_pid=$!
  cups_started=$(process_start_time "$cups_pid")
  # Should the calling shell be killed outright, its traps never run: this stops the server then
  # and removes its folder. It ends as soon as the server is gone, whoever stopped it.
  local caller=$$ caller_started
  caller_started=$(process_start_time "$caller")
  (
    while process_is "$caller" "$caller_started" && process_is "$cups_pid" "$cups_started"; do
      sleep 1
    done
    process_is "$caller" "$caller_started" && exit 0
    signal_private_cups TERM
    for _ in $(seq 50); do process_is "$cups_pid" "$cups_started" || break; sleep 0.1; done
    signal_private_cups KILL
    rm -rf "$cups_dir"
  ) </dev/null >/dev/null 2>&1 &
  export CUPS_SERVER=$cups_dir/cups.sock
  for _ in $(seq 150); do
    if ! process_is "$cups_pid" "$cups_started"; then
      echo "cupsd stopped at start:" >&2
      show_private_cups_log
      return 1
    fi
    # lpstat -r exits 0 whether a scheduler runs or not: only its answer tells.
    [ "$(LC_ALL=C lpstat -r 2>/dev/null)" = "scheduler is running" ] && return 0
    sleep 0.2
  done
  echo "cupsd does not answer on $CUPS_SERVER" >&2
  show_private_cups_log
  return 1
}

# process_start_time PID: when the process started (clock ticks after boot), empty if there is
# none. With the PID it names one process for good: a PID is used again, a start time is not.
process_start_time() {
  local stat
  stat=$(cat "/proc/$1/stat" 2>/dev/null) || return 0
  # The fields after the command's name, which is in parentheses and may hold anything.
  stat=${stat##*) }
  # shellcheck disable=SC2086
  set -- $stat
  [ "$1" != Z ] || return 0  # exited: only its exit status is left
  echo "${20}"
}

# process_is PID START-TIME: that very process still runs.
process_is() { [ -n "$2" ] && [ "$(process_start_time "$1")" = "$2" ]; }

# signal_private_cups SIGNAL: signals the server only while it is the server that was started.
signal_private_cups() {
  process_is "${cups_pid:-}" "${cups_started:-}" && kill -s "$1" "$cups_pid" 2>/dev/null || true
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
  signal_private_cups TERM
  for _ in $(seq 50); do
    process_is "$cups_pid" "$cups_started" || break
    sleep 0.1
  done
  signal_private_cups KILL
  wait "$cups_pid" 2>/dev/null || true
  cups_pid=
}

show_private_cups_log() {
  echo "--- cupsd error_log without its debug lines (all of it is in $cups_dir/log) ---" >&2
  cat "$cups_dir/log/cupsd.out" >&2 2>/dev/null || true
  grep -v '^[Dd] ' "$cups_dir/log/error_log" >&2 2>/dev/null || true
  echo "--- end of cupsd error_log ---" >&2
}

# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the tests of the "booklet" backend: the printing tests' private CUPS server, with a
# ServerBin of its own (the system's filters and a root-owned 0700 copy of the backend), a
# DataDir of its own (the system's, with the package's printer model as its only model), a
# private session bus, and a temporary inbox, both passed to the backend with cupsd's SetEnv.
# start_booklet_queue WORK-DIR BACKEND: starts the bus and the server, makes the queue Booklet
# with the package's own maintainer script, as on a system whose paper is A5 (no model's default,
# so that a test can tell it was followed), exports DBUS_SESSION_BUS_ADDRESS, BOOKLET_INBOX and
# CUPS_SERVER, sets bus_pid and job_user.
# stop_booklet_queue: stops the server and the bus; safe to call twice.
# as_user USER COMMAND...: runs COMMAND as USER (and its group), without a terminal to ask on.
# The jobs are printed by `nobody`, as `nobody`: the backend refuses to write as root, and the
# queue's policy takes a job's user only from the client's own credentials.

# shellcheck source=tests/printing/private_cups.sh
. "$(dirname "${BASH_SOURCE[0]}")/../printing/private_cups.sh"

job_user=nobody
booklet_here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# Called by start_private_cups before the server starts. The policy "authenticated" is that of
# CUPS's stock cupsd.conf for the operations that print and touch jobs: over the local socket a
# client is its process's own user (the socket's peer), never the name it gives.
private_cups_extra_config() {
  local dir=$1
  {
    echo "ServerBin $booklet_dir/serverbin"
    echo "DataDir $booklet_dir/data"
    echo "SetEnv DBUS_SESSION_BUS_ADDRESS $DBUS_SESSION_BUS_ADDRESS"
    echo "SetEnv BOOKLET_INBOX $BOOKLET_INBOX"
  } >>"$dir/cups-files.conf"
  cat >>"$dir/cupsd.conf" <<'CONF'
DefaultAuthType Basic
<Policy authenticated>
  <Limit Create-Job Print-Job Print-URI Validate-Job>
    AuthType Default
    Order deny,allow
  </Limit>
  <Limit Send-Document Send-URI Hold-Job Release-Job Restart-Job Purge-Jobs Set-Job-Attributes Cancel-Job Cancel-My-Jobs Close-Job CUPS-Move-Job CUPS-Get-Document>
    AuthType Default
    Require user @OWNER @SYSTEM
    Order deny,allow
  </Limit>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
}

as_user() {
  local user=$1
  shift
  setsid --wait setpriv --reuid="$user" --regid="$(id -g "$user")" --clear-groups -- "$@" </dev/null
}

make_server_bin() {
  local bin=$booklet_dir/serverbin part
  mkdir -p "$bin/backend"
  for part in cgi-bin daemon driver filter monitor notifier; do
    [ -e "/usr/lib/cups/$part" ] && ln -s "/usr/lib/cups/$part" "$bin/$part"
  done
  install -o root -g root -m 0700 "$1" "$bin/backend/booklet"
}

# The system's data, but for the printer models: the server lists the package's own among them.
make_data_dir() {
  local data=$booklet_dir/data part
  mkdir -p "$data/model/booklet-planner"
  for part in /usr/share/cups/*; do
    [ "$(basename "$part")" = model ] || ln -s "$part" "$data/"
  done
  install -m 644 "$booklet_here/../../desktop/booklet.ppd" "$data/model/booklet-planner/"
}

# A session bus that any local user may reach, as the job's user must and the tests' user does.
start_private_bus() {
  cat >"$booklet_dir/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:path=$booklet_dir/bus/socket</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow own="*"/>
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
  </policy>
</busconfig>
CONF
  mkdir -p "$booklet_dir/bus"
  chmod 755 "$booklet_dir/bus"
  (umask 0 && exec setsid dbus-daemon --nofork --config-file="$booklet_dir/bus.conf" \
    </dev/null >"$booklet_dir/bus.log" 2>&1) &
  bus_pid=$!
  export DBUS_SESSION_BUS_ADDRESS=unix:path=$booklet_dir/bus/socket
  for _ in $(seq 100); do
    dbus-send --session --dest=org.freedesktop.DBus --type=method_call --print-reply \
      /org/freedesktop/DBus org.freedesktop.DBus.GetId >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  echo "the private session bus does not answer" >&2
  cat "$booklet_dir/bus.log" >&2
  return 1
}

start_booklet_queue() {
  booklet_dir=$1
  bus_pid=
  chmod 755 "$booklet_dir"
  make_server_bin "$2"
  make_data_dir
  export BOOKLET_INBOX=$booklet_dir/inbox
  mkdir -m 700 "$BOOKLET_INBOX"
  chown "$job_user:" "$BOOKLET_INBOX"
  start_private_bus || return 1
  start_private_cups "$booklet_dir/cups" || return 1
  private_pdf_driver >/dev/null
  [ -n "$cups_pdf_driver" ] || { echo "lpinfo -m lists no generic PDF printer" >&2; return 1; }
  PAPERSIZE=a5 sh "$booklet_here/../../desktop/debian/postinst" configure
  lpstat -p Booklet >/dev/null 2>&1 || { echo "the package's postinst did not make the queue Booklet" >&2; return 1; }
}

stop_booklet_queue() {
  stop_private_cups
  if [ -n "${bus_pid:-}" ]; then
    kill -CONT "$bus_pid" 2>/dev/null || true
    kill "$bus_pid" 2>/dev/null || true
    wait "$bus_pid" 2>/dev/null || true
    bus_pid=
  fi
}

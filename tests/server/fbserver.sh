#!/usr/bin/env bash
# Starts or stops a private Firebird server on loopback for the server tests.
#
#   fbserver.sh start STATE_DIR
#   fbserver.sh stop STATE_DIR
#
# The server (/usr/sbin/firebird) runs as user firebird. Everything it opens lives in a
# run folder made for this run below the system's temporary folder (/tmp), because
# STATE_DIR sits in the build folder, and a clone below a private home folder (0700)
# is out of that user's reach. The run folder holds a configuration root of its own
# (root/: firebird.conf with the port, links to the installed files), a private copy
# of the security database with our SYSDBA password, lock and temp folders, and db/
# for the tests' databases. So the server never changes the system's security
# database, never needs the system's SYSDBA password, and never meets a server it did
# not start. Port 3050, or the next free port when that one is taken.
#
# start writes STATE_DIR/pid, STATE_DIR/port, STATE_DIR/password, STATE_DIR/rundir
# (the run folder) and STATE_DIR/dbdir (writable by firebird, for the tests'
# databases). When the user may not run the server (not root: it runs as user
# firebird), start writes the reason to STATE_DIR/skip and succeeds; each server test
# then skips with that reason in its output (ctest lists it as "Skipped" and shows the
# output with -V, or in Testing/Temporary/LastTest.log), and `make test` prints the
# reason after the run. Any other failure fails start, a missing package too (named,
# at once): scripts/deps.sh installs them all. Both commands are idempotent; stop only
# ever signals the process whose pid start wrote, after checking that it still is that
# server, and removes the run folder.
set -euo pipefail

usage() { echo "usage: $0 start|stop STATE_DIR" >&2; exit 2; }
[[ $# -eq 2 ]] || usage
cmd=$1
state=$(mkdir -p "$2" && cd "$2" && pwd)
password="quarnello-test"
fbroot=/usr/lib/x86_64-linux-gnu/firebird/3.0
server=/usr/sbin/firebird
system_security=/var/lib/firebird/3.0/system/security3.fdb
run_prefix=/tmp/quarnello-fbserver.

log() { echo "fbserver: $*" >&2; }

port_accepts() { timeout 2 bash -c "exec 3<>/dev/tcp/127.0.0.1/$1" 2>/dev/null; }

# The run folder that start recorded, or nothing.
recorded_run() {
  [[ -f "$state/rundir" ]] || return 0
  local dir
  dir=$(cat "$state/rundir")
  # Only a folder of the form start makes is ever ours to remove.
  [[ "$dir" == "$run_prefix"* && "$dir" != *..* ]] && echo "$dir"
  return 0
}

# True when PID is the server started for this STATE_DIR.
is_our_server() {
  local pid=$1 run
  run=$(recorded_run)
  [[ -n "$pid" && -n "$run" && -d /proc/$pid ]] || return 1
  [[ "$(readlink "/proc/$pid/exe" 2>/dev/null)" == "$server" ]] || return 1
  tr '\0' '\n' <"/proc/$pid/environ" 2>/dev/null | grep -qx "FIREBIRD=$run/root"
}

as_firebird() { setpriv --reuid=firebird --regid=firebird --init-groups "$@"; }

# Removes what a run left behind: its folder and the files that name it.
forget_run() {
  local run
  run=$(recorded_run)
  [[ -n "$run" ]] && rm -rf "$run"
  rm -f "$state/pid" "$state/port" "$state/password" "$state/rundir" "$state/dbdir"
}

skip() {
  echo "$1" >"$state/skip"
  log "not started: $1"
  exit 0
}

# What set-up (scripts/deps.sh) should have installed: start fails, naming it.
missing() {
  log "cannot start: $1 missing (package $2; run make deps)"
  exit 1
}

start() {
  if [[ -f "$state/pid" ]] && is_our_server "$(cat "$state/pid")"; then
    log "already running, pid $(cat "$state/pid"), port $(cat "$state/port")"
    return 0
  fi
  forget_run    # a run that ended without stop (its server is gone)
  rm -f "$state/skip"

  [[ $(id -u) -eq 0 ]] || skip "needs root to run the server as user firebird"
  id firebird >/dev/null 2>&1 || missing "no user firebird" firebird3.0-server
  for f in "$server" "$system_security" "$fbroot/plugins"; do
    [[ -e "$f" ]] || missing "$f" firebird3.0-server
  done
  command -v isql-fb >/dev/null || missing isql-fb firebird3.0-utils
  command -v setpriv >/dev/null || missing setpriv util-linux
  command -v timeout >/dev/null || missing timeout coreutils

  local port=3050
  while port_accepts "$port"; do
    port=$((port + 1))
    [[ $port -le 3150 ]] || { log "no free port from 3050 to 3150"; exit 1; }
  done

  local run
  run=$(mktemp -d "${run_prefix}XXXXXX")
  echo "$run" >"$state/rundir"
  # Any failure from here on leaves nothing behind.
  trap '[[ -f "$state/pid" ]] || forget_run' EXIT

  # A configuration root of our own: links to the installed files, our own
  # firebird.conf and databases.conf.
  mkdir -p "$run/root" "$run/lock" "$run/tmp" "$run/db"
  for f in "$fbroot"/*; do
    case $(basename "$f") in
      firebird.conf|databases.conf) ;;
      *) ln -s "$f" "$run/root/$(basename "$f")" ;;
    esac
  done
  cat >"$run/root/firebird.conf" <<CONF
RemoteServicePort = $port
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $run/security3.fdb
CONF
  cat >"$run/root/databases.conf" <<CONF
security.db = $run/security3.fdb
{
	RemoteAccess = false
}
CONF
  # The copy gets our own SYSDBA password below, set through the embedded engine,
  # which checks no password: whatever the system's SYSDBA password is never matters.
  cp "$system_security" "$run/security3.fdb"
  chown -R firebird:firebird "$run"
  chmod 700 "$run"
  as_firebird test -x "$run" -a -w "$run/db" ||
    { log "user firebird cannot reach $run (check the permissions of /tmp)"; exit 1; }

  local fbenv=(env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin "FIREBIRD=$run/root"
               "FIREBIRD_LOCK=$run/lock" "FIREBIRD_TMP=$run/tmp")
  echo "CREATE OR ALTER USER SYSDBA PASSWORD '$password' USING PLUGIN Srp; COMMIT;" |
    (cd "$run" && as_firebird "${fbenv[@]}" isql-fb -q -user SYSDBA "$run/security3.fdb") ||
    { log "cannot set the SYSDBA password in $run/security3.fdb"; exit 1; }

  # setpriv and env exec, so $! is the server's own pid.
  (cd "$run" && exec setpriv --reuid=firebird --regid=firebird --init-groups \
      "${fbenv[@]}" "$server" </dev/null >"$state/server.log" 2>&1) &
  local pid=$!
  for _ in $(seq 1 150); do
    if port_accepts "$port" && is_our_server "$pid"; then
      echo "$pid" >"$state/pid"
      echo "$port" >"$state/port"
      echo "$password" >"$state/password"
      echo "$run/db" >"$state/dbdir"
      log "started, pid $pid, port $port, folder $run"
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.2
  done
  log "the server did not come up on port $port; its output:"
  cat "$state/server.log" >&2 || true
  kill -KILL "$pid" 2>/dev/null || true
  exit 1
}

stop() {
  if [[ ! -f "$state/pid" ]]; then
    forget_run
    return 0
  fi
  local pid
  pid=$(cat "$state/pid")
  if is_our_server "$pid"; then
    kill -TERM "$pid" 2>/dev/null || true
    for _ in $(seq 1 25); do
      is_our_server "$pid" || break
      sleep 0.2
    done
    if is_our_server "$pid"; then
      log "pid $pid ignored TERM; killing it"
      kill -KILL "$pid" 2>/dev/null || true
      for _ in $(seq 1 25); do
        is_our_server "$pid" || break
        sleep 0.2
      done
    fi
    log "stopped pid $pid"
  else
    log "pid $pid is not our server any more; nothing to stop"
  fi
  forget_run
}

case $cmd in
  start) start ;;
  stop) stop ;;
  *) usage ;;
esac

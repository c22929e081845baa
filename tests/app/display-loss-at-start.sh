#!/usr/bin/env bash
# Ends the program's display while the program starts, as a supervisor that stops the
# process group of xvfb-run does (the program and its X server share the group and
# both get SIGTERM), or as an X server that dies on its own, a random 30 to 120 ms
# after the program was started, and counts how the runs ended: the status, and
# whether the error output holds a line of the program's own ("quarnello: ...").
# A sound end is 128 + the signal or 1, each with such a line; a status above 128
# that is no signal sent (139: SIGSEGV) is a crash.
#
#   tests/app/display-loss-at-start.sh build/quarnello [runs per kind]
#
# The timing depends on the machine and its load: this reproduces the window in
# which the toolkit opens the display as well as a timed kill can. The test program's
# DisplayAtStartTest reaches every moment of it by cutting the connection itself.
set -uo pipefail

program=$(readlink -f "${1:?usage: $0 PROGRAM [RUNS]}")
runs=${2:-40}
command -v Xvfb >/dev/null || { echo "needs Xvfb (package xvfb)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 2
mkdir -p home
printf '<?xml version="1.0"?>\n<root/>\n' >project.dip
# No core files in the working folder: the status tells of the crash.
ulimit -c 0

# One run: kind "group" (SIGTERM to the shared process group) or "server" (the X
# server alone ends). Prints "status lineSaid delayMs".
run_once() {
  local kind=$1 delay=$((30 + RANDOM % 91))
  local ready="$work/ready.$$" out="$work/out.txt"
  rm -f "$ready"
  mkfifo "$ready"
  # One new process group for the X server and the program, as xvfb-run's; the
  # program replaces the shell that started the server, so its pid is the group's.
  setsid bash -c '
    exec 4>"$1"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>&4 >/dev/null 2>&1 &
    echo "$!" >&4
    exec 4>&-
    # Xvfb writes its display number on the pipe once it accepts clients.
    while [ ! -e "$2.$!" ] && kill -0 "$!" 2>/dev/null; do sleep 0.01; done
    exec env DISPLAY=":$(cat "$2.$!")" HOME="$3/home" NO_AT_BRIDGE=1 GDK_BACKEND=x11 \
      "$4" -p "$3/project.dip" -i >"$3/out.txt" 2>&1
  ' run "$ready" "$work/display" "$work" "$program" &
  local group=$!
  local server number
  {
    read -r server
    read -r number
  } <"$ready"
  # The display number goes to the starting shell through a file named after the server.
  echo "$number" >"$work/display.$server"
  sleep "0.$(printf '%03d' "$delay")"
  if [ "$kind" = group ]; then
    kill -TERM -- "-$group" 2>/dev/null
  else
    kill -TERM "$server" 2>/dev/null
  fi
  # The program is ended by the time limit at the latest; later, something hangs.
  local status waited=0
  while kill -0 "$group" 2>/dev/null && [ $waited -lt 300 ]; do
    sleep 0.1
    waited=$((waited + 1))
  done
  if kill -0 "$group" 2>/dev/null; then
    kill -KILL "$group" 2>/dev/null
    wait "$group" 2>/dev/null
    status=hang
  else
    wait "$group"
    status=$?
  fi
  kill -KILL "$server" 2>/dev/null
  wait "$server" 2>/dev/null
  rm -f "$ready" "$work/display.$server"
  local said=no
  grep -q '^quarnello: ' "$out" && said=yes
  if [ "$status" != 1 ] && [ "$status" != 143 ] && [ "$status" != 255 ]; then
    sed 's/^/    /' "$out" | head -5 >&2
  fi
  echo "$status $said $delay"
}

for kind in group server; do
  declare -A counts=()
  for ((i = 0; i < runs; i++)); do
    read -r status said delay < <(run_once "$kind")
    counts["$status with line: $said"]=$((${counts["$status with line: $said"]:-0} + 1))
  done
  echo "$kind ($runs runs):"
  for key in "${!counts[@]}"; do
    echo "  status $key: ${counts[$key]}"
  done | sort
  unset counts
done

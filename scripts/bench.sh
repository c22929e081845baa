#!/usr/bin/env bash
# Runs every benchmark program under one X server with a private Firebird lock folder.
set -euo pipefail
build=${1:-build}
scratch=$(mktemp -d /tmp/quarnello-bench-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/lock" "$scratch/tmp" "$scratch/home"
export FIREBIRD_LOCK=$scratch/lock FIREBIRD_TMP=$scratch/tmp HOME=$scratch/home QUARNELLO_BENCH_DIR=$scratch
for b in "$build"/bench/bench_*; do
  [[ -x "$b" ]] || continue
  echo "== $(basename "$b")"
  xvfb-run -a -s "-screen 0 1280x1024x24 -noreset" env NO_AT_BRIDGE=1 GDK_BACKEND=x11 "$b"
done

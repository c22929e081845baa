#!/usr/bin/env bash
# Remakes the manual's pictures (resources/manual/*.png) from the program's own
# windows: builds the picture taker and runs it once per picture under a private X
# server of depth 24. The build embeds the pictures the next time it runs.
# Usage: [JOBS=n] scripts/manual-pictures.sh [build folder] [picture name ...]
# Everything it needs comes from scripts/deps.sh (the build tools, wxWidgets, Xvfb).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
shift || true

scripts/deps.sh
if [[ ! -f "$build/CMakeCache.txt" ]]; then
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$build" -j"${JOBS:-$(nproc)}" --target manual_pictures

if [[ $# -gt 0 ]]; then
  names=("$@")
else
  mapfile -t names < <("$build/manual_pictures" --list)
fi
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
for name in "${names[@]}"; do
  xvfb-run -a -s "-screen 0 1920x1200x24 -noreset" \
    env NO_AT_BRIDGE=1 GDK_BACKEND=x11 HOME="$home" \
    "$build/manual_pictures" resources/manual "$name"
done

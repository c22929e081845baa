#!/usr/bin/env bash
# Installs the Debian packages that the build, the tests and the program need.
# Quiet and quick when everything is there; refreshes the package lists only when
# something is missing.
set -euo pipefail

# Everything that the build, the tests, the benchmarks and the scripts run or link
# comes from here (or from Debian's essential packages: coreutils for timeout, env and
# mktemp, util-linux for setpriv and mcookie, bash, grep). A program missing on a fresh
# machine fails there and nowhere else.
packages=(
  g++ make cmake pkg-config
  libwxgtk3.2-dev libgtest-dev libexpat1-dev
  libx11-dev libxtst-dev     # the tests find, focus and type into windows (X test extension)
  xvfb xauth                 # Xvfb and xvfb-run, for make test, bench and the manual's pictures
  openbox                    # a window manager, for the tests of the windows' order under one
  firebird-dev libfbclient2 firebird3.0-server-core
  firebird3.0-utils          # isql-fb: the sample's scripts, a benchmark, the server tests
  firebird3.0-server         # the server tests' private server
  python3                    # tools/icons/make_icons.py
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

SUDO=""
if [[ $(id -u) -ne 0 ]]; then
  command -v sudo >/dev/null || { echo "deps: need root (or sudo) to install: ${missing[*]}" >&2; exit 1; }
  SUDO="sudo"
fi
echo "deps: installing ${missing[*]}"
# The server package asks for a SYSDBA password. It is left unanswered on purpose:
# unattended, Debian gives SYSDBA a random password of its own, so installing never
# leaves a server login anyone on the machine could guess. The tests' private server
# keeps its own security database and password (tests/server/fbserver.sh).
$SUDO apt-get update -qq
# Through env: sudo would drop a variable set in front of it, and debconf would ask.
$SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null

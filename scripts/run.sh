#!/usr/bin/env bash
# Builds the program and starts it on the directory that holds (or will hold) private_ssh.xml.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -ne 1 ]; then
  echo "usage: $0 DIRECTORY" >&2
  exit 2
fi
dir=$(cd "$1" && pwd)
scripts/deps.sh build
echo "Building the program in build/ ..."
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target marrowfeld >/dev/null
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display: run this from a desktop session, or on a virtual one (apt-get install xvfb; xvfb-run -a $0 $1)." >&2
  exit 1
fi
exec build/app/marrowfeld "$dir"

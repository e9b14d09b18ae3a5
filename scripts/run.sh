#!/usr/bin/env bash
# Builds the program and starts it on the directory that holds (or will hold) private_ssh.xml.
# A relative directory is taken from where the command is typed.
set -euo pipefail
me=$0
if [ $# -ne 1 ]; then
  echo "usage: $me DIRECTORY" >&2
  exit 2
fi
# What the program cannot use is said here, in one line, before anything is built.
if [ ! -e "$1" ]; then
  echo "$me: there is no directory $1" >&2
  exit 2
elif [ ! -d "$1" ]; then
  echo "$me: $1 is not a directory" >&2
  exit 2
fi
dir=$(CDPATH='' cd -- "$1" 2>/dev/null && pwd) || { echo "$me: the directory $1 cannot be entered" >&2; exit 2; }
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "$me: no display: run this from a desktop session, or on a virtual one: xvfb-run -a $me $dir" >&2
  exit 1
fi

cd "$(dirname "$0")/.."
scripts/deps.sh build
echo "Building the program in build/ ..."
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)" --target marrowfeld >/dev/null
exec build/app/marrowfeld "$dir"

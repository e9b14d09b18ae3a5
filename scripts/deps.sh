#!/usr/bin/env bash
# Installs the Debian packages a group of tasks needs, only those that are missing.
# Usage: scripts/deps.sh build|test
set -euo pipefail

# qt6-wayland: Qt's Wayland plugin, so that the program runs natively on a Wayland desktop;
# librsvg2-bin: rsvg-convert, which renders the larger icons from the scalable one;
# libxxhash-dev: the digest that tells whether the store file still holds what was read or written;
# qt6-translations-l10n: Qt's own texts (message box buttons, context menus) in Chinese;
# qt6-base-private-dev: the native interface of Qt's X11 plugin, which takes another launch's user time;
# libwayland-dev, libwayland-bin, wayland-protocols: the tests' launcher of Wayland activation tokens.
build=(g++ cmake make pkg-config libboost-serialization-dev libgtest-dev qt6-base-dev qt6-wayland libsystemd-dev
       librsvg2-bin libxxhash-dev qt6-translations-l10n qt6-base-private-dev libwayland-dev libwayland-bin
       wayland-protocols)
# Real-window tests (pytest; X11, under a window manager too (openbox), and Wayland (weston, and sway,
# which takes activation tokens) driven through the accessibility bus), the Debian
# package's build and checks, fuzzing and benchmarks; strace (slow and failing system calls), acl
# (access lists) and e2fsprogs (a file system of whole-second times) for the store's tests;
# python3-xlib for the real-window tests' clipboard manager.
test=("${build[@]}" xvfb xdotool xclip x11-utils x11-apps imagemagick fonts-wqy-microhei openbox
      weston sway dbus-daemon at-spi2-core python3-pyatspi python3-pytest
      dpkg-dev desktop-file-utils appstream lintian
      clang-14 libclang-rt-14-dev libbenchmark-dev libxml2-dev libpugixml-dev libx11-dev python3 mount
      strace acl e2fsprogs python3-xlib)

case "${1:-}" in
  build) wanted=("${build[@]}") ;;
  test) wanted=("${test[@]}") ;;
  *) echo "usage: $0 build|test" >&2; exit 2 ;;
esac

missing=()
for pkg in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed' || missing+=("$pkg")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)
echo "Installing missing packages: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"

#!/usr/bin/env bash
# Builds the Debian package from a build directory and checks it as Debian would: its files,
# its computed dependencies, the desktop entry and metainfo validators, lintian (no error),
# then installs it with apt, starts the installed program under Xvfb on a directory, and
# removes the package again. Needs root (or sudo) for apt; installs nothing else.
# Usage: scripts/package-test.sh [BUILD_DIR]   (default: build, as the default preset makes it)
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build}" && pwd)
out="$build/package"
sudo=()
[ "$(id -u)" -eq 0 ] || sudo=(sudo)

if dpkg-query -W -f='${Status}' marrowfeld 2>/dev/null | grep -q 'install ok installed'; then
  echo "package-test: the package marrowfeld is installed already; remove it first" >&2
  exit 1
fi

echo "== Debian package =="
rm -rf "$out"
mkdir -p "$out"
(cd "$out" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$out" >cpack.log) ||
  { cat "$out/cpack.log" >&2; exit 1; }
debs=("$out"/marrowfeld_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "package-test: expected one .deb in $out" >&2; exit 1; }
deb=${debs[0]}
echo "built $deb"

fail() { echo "package-test: $*" >&2; exit 1; }

# The files a desktop looks for.
contents=$(dpkg-deb -c "$deb" | awk '{ print $6 }' | sed 's|^\./|/|')
for path in /usr/bin/marrowfeld /usr/share/applications/marrowfeld.desktop \
  /usr/share/metainfo/org.trelvanish.marrowfeld.metainfo.xml \
  /usr/share/doc/marrowfeld/copyright /usr/share/doc/marrowfeld/changelog.gz \
  /usr/share/man/man1/marrowfeld.1.gz; do
  grep -qx "$path" <<<"$contents" || fail "$path is not in the package"
done
root="$out/root"
dpkg-deb -x "$deb" "$root"
for size in 16 32 48 128 256; do
  png="$root/usr/share/icons/hicolor/${size}x${size}/apps/marrowfeld.png"
  [ -f "$png" ] || fail "no ${size} x ${size} icon in the package"
  seen=$(identify -format '%wx%h' "$png")
  [ "$seen" = "${size}x${size}" ] || fail "the ${size} x ${size} icon is $seen"
  # The larger images are drawn at their size, not the 32-pixel image blown up: such a one
  # comes back unchanged when shrunk to 32 pixels and enlarged again pixel by pixel.
  if [ "$size" -gt 32 ]; then
    blocks=$(convert "$png" -scale 32x32 -scale "${size}x${size}" png:- |
             compare -metric AE "$png" png:- null: 2>&1 || true)
    [ "${blocks%% *}" != 0 ] || fail "the ${size} x ${size} icon is the 32-pixel image enlarged pixel by pixel"
  fi
done
[ -f "$root/usr/share/icons/hicolor/scalable/apps/marrowfeld.svg" ] || fail "no scalable icon in the package"
# Only the browser starts the program, on its directory: the entry is kept out of menus.
grep -qx 'NoDisplay=true' "$root/usr/share/applications/marrowfeld.desktop" ||
  fail "the desktop entry shows the program in menus, where it starts without a directory"

# Run-time dependencies: the libraries computed from the program by dpkg-shlibdeps, and Qt's
# Chinese texts, which it loads by name.
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libc6 libqt6widgets6 libboost-serialization1.74.0 qt6-translations-l10n; do
  grep -q "\b$lib\b" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
echo "Depends: $depends"

bash packaging/validate_metadata.sh "$root/usr/share/applications/marrowfeld.desktop" \
  "$root/usr/share/metainfo/org.trelvanish.marrowfeld.metainfo.xml"

echo "lintian:"
lintian --fail-on error --display-info --tag-display-limit 0 "$deb" >"$out/lintian.log" 2>&1 ||
  { cat "$out/lintian.log" >&2; fail "lintian reports errors"; }
cat "$out/lintian.log"
# The distribution's hardening flags (fortified calls, stack protector, PIE, full RELRO with
# immediate binding): lintian names each one a binary lacks.
if grep -q 'hardening-' "$out/lintian.log"; then
  fail "the program lacks hardening: $(grep 'hardening-' "$out/lintian.log" | tr '\n' ' ')"
fi

# Installed as a user would install it, started, and removed again.
trap '"${sudo[@]}" apt-get purge -y -qq -o DPkg::Lock::Timeout=300 marrowfeld >/dev/null || echo "package-test: could not remove the package marrowfeld" >&2' EXIT
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq -o DPkg::Lock::Timeout=300 "$deb" >"$out/apt.log" 2>&1 ||
  { cat "$out/apt.log" >&2; fail "apt-get could not install $deb"; }
[ "$(command -v marrowfeld)" = /usr/bin/marrowfeld ] || fail "marrowfeld is not on the path after the install"
# The real-window test of the installed program; the build's tool says where the dialog's
# controls are. Debian's interpreter, which sees Debian's pytest.
geometry="$build/tests/e2e/dialog_geometry"
[ -x "$geometry" ] || fail "$geometry is missing: build the default preset first"
PYTHONDONTWRITEBYTECODE=1 /usr/bin/python3 -m pytest -p no:cacheprovider -q -rA --rootdir=tests/e2e \
  tests/e2e/test_installed_program.py --program=/usr/bin/marrowfeld --geometry-tool="$geometry" \
  --artefacts="$out/artefacts"
echo "package-test: passed"

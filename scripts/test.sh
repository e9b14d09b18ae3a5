#!/usr/bin/env bash
# Builds and runs every test: the suite as built normally and its Debian package, the same
# suite under AddressSanitizer and UndefinedBehaviorSanitizer, then the loader's fuzzer for a
# bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh test

for preset in default asan fuzz; do
  echo "== $preset =="
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$(nproc)"
  ctest --preset "$preset" -j 2
  # The Debian package of the normal build: built, checked, installed, started, removed.
  if [ "$preset" = default ]; then
    scripts/package-test.sh build
  fi
done

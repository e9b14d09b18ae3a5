#!/usr/bin/env bash
# Checks the desktop entry and the AppStream metainfo as distributions and software centres
# do; passes only when neither validator has anything to say (pedantic remarks included).
# Usage: validate_metadata.sh DESKTOP_FILE METAINFO_FILE
set -euo pipefail
[ $# -eq 2 ] || { echo "usage: $0 DESKTOP_FILE METAINFO_FILE" >&2; exit 2; }
desktop=$1 metainfo=$2
status=0

out=$(desktop-file-validate "$desktop" 2>&1) || status=1
if [ -n "$out" ]; then
  printf 'desktop-file-validate %s:\n%s\n' "$desktop" "$out" >&2
  status=1
fi

# --no-net: no look-ups of the screenshot's or any other address.
out=$(appstreamcli validate --no-net --pedantic --no-color "$metainfo" 2>&1) || status=1
if grep -qE '^[EWIP]: ' <<<"$out"; then
  printf 'appstreamcli validate %s:\n%s\n' "$metainfo" "$out" >&2
  status=1
fi
[ $status -eq 0 ] && echo "desktop entry and metainfo: no remarks"
exit $status

#!/usr/bin/env bash
# The program as the Debian package installs it: started from the menu's command on a
# directory, it shows its dialog with the directory's accounts and the program's icon, and
# ends with status 0 when the dialog is closed. Run by scripts/package-test.sh once the package
# is installed (not by CTest, which tests the build, not the machine).
# Usage: installed_program_test.sh PROGRAM ARTEFACT_DIR
source "$(dirname "$0")/harness.sh"
e2e_begin installed-program "$1" "$2"

dir="$E2E_WORK/accounts"
mkdir "$dir"
printf '10.0.0.1\t22\troot\ttoor\n' | e2e_write_store "$dir"

e2e_start "$dir" "$dir"
pid=$E2E_PID
e2e_wait_window "SSH帐号管理" "$pid"
dialog=$WIN
e2e_geometry "$dialog"
e2e_expect_rows 1 "the installed program on one account"
convert "$SHOT" -crop "${WIN_W}x${WIN_H}+${WIN_X}+${WIN_Y}" +repage "$E2E_ARTEFACTS/installed-dialog.png"
e2e_log "dialog screenshot: $E2E_ARTEFACTS/installed-dialog.png"
xprop -id "$dialog" _NET_WM_ICON | grep -qF "Icon (32 x 32):" ||
  e2e_fail "the installed program's window icon" "a 32 x 32 icon" "$(xprop -id "$dialog" _NET_WM_ICON | head -n 1)"
e2e_expect_row 0 "the installed program's row" 10.0.0.1 22 root toor
e2e_close "$dialog"
e2e_wait_exit "$pid" "the installed program after its dialog was closed"
e2e_log "passed"

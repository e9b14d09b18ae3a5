#!/usr/bin/env bash
# One instance per user and logon session: a second one shows the "Error" box and ends after
# OK, the first goes on unchanged, whether or not the launcher passed XDG_SESSION_ID; once the
# first has ended (close button, Esc, Enter in a field) a new one starts; an instance with a
# guard of its own (its own runtime directory) runs meanwhile.
# Usage: single_instance_test.sh PROGRAM ARTEFACT_DIR
source "$(dirname "$0")/harness.sh"
e2e_begin single-instance "$1" "$2"

dir="$E2E_WORK/accounts"
mkdir "$dir"
printf '10.0.0.1\t22\troot\ttoor\n' | e2e_write_store "$dir"
cp "$dir/private_ssh.xml" "$E2E_WORK/before.xml"
expect_file_untouched() {
  cmp -s "$E2E_WORK/before.xml" "$dir/private_ssh.xml" ||
    e2e_fail "$1: private_ssh.xml changed" "the bytes it had at the start" "$(e2e_store_records "$dir")"
}

# The first instance shows its dialog, centred on the screen.
e2e_start "$dir" "$dir"
first=$E2E_PID
e2e_wait_window "SSH帐号管理" "$first"
dialog=$WIN
e2e_geometry "$dialog"
first_geometry="$WIN_X $WIN_Y $WIN_W $WIN_H"
# Centred on the screen. Without a window manager Qt still leaves room for the title bar and
# borders one would add, so the window itself sits a little above and left of the middle.
dx=$((WIN_X + WIN_W / 2 - E2E_SCREEN_W / 2))
dy=$((WIN_Y + WIN_H / 2 - E2E_SCREEN_H / 2))
((dx >= -32 && dx <= 32 && dy >= -64 && dy <= 32)) ||
  e2e_fail "the dialog is not centred on the screen" "its middle within a title bar of the screen's" \
    "its middle $dx,$dy pixels off"
e2e_expect_fields "fields of a new dialog" "" "22" "" ""
e2e_shot first-instance

# What a window manager would show: a window that cannot be resized, with the program's icon
# in the two sizes that title bars and task bars use.
hints=$(xprop -id "$dialog" WM_NORMAL_HINTS _NET_WM_ICON)
for expected in "program specified minimum size: $WIN_W by $WIN_H" \
  "program specified maximum size: $WIN_W by $WIN_H" "Icon (32 x 32):" "Icon (16 x 16):"; do
  grep -qF "$expected" <<<"$hints" ||
    e2e_fail "the dialog's window properties" "$expected" "$(grep -E 'size|Icon' <<<"$hints")"
done

# A second instance in the same session: only the box, which ends it after OK.
e2e_start "$dir" "$dir"
second=$E2E_PID
e2e_expect_box "Error" "$second" "已经有一个实例在运行" second-instance-box
box=$WIN
e2e_expect_no_window "SSH帐号管理" "$second"
e2e_answer_box "$box" Return
e2e_wait_exit "$second" "the second instance after OK"

# The first goes on as it was: same window, same place, same fields, nothing written.
e2e_expect_running "$first" "the first instance after the second one ended"
e2e_windows "SSH帐号管理" "$first" | grep -qx "$dialog" ||
  e2e_fail "the first instance's dialog after the second one ended" "window $dialog shown" "$(e2e_visible_titles)"
e2e_geometry "$dialog"
[ "$WIN_X $WIN_Y $WIN_W $WIN_H" = "$first_geometry" ] ||
  e2e_fail "the first dialog moved or changed size" "$first_geometry" "$WIN_X $WIN_Y $WIN_W $WIN_H"
e2e_expect_fields "fields of the first dialog after the second instance" "" "22" "" ""
expect_file_untouched "after the second instance"

# Launchers start the program with XDG_SESSION_ID, without it or with another value: it is the
# same user in the same logon session, so the same box.
saved_session=$XDG_SESSION_ID
unset XDG_SESSION_ID
e2e_start "$dir" "$dir"
export XDG_SESSION_ID=$saved_session
without=$E2E_PID
e2e_expect_box "Error" "$without" "已经有一个实例在运行" no-session-variable-box
e2e_expect_no_window "SSH帐号管理" "$without"
e2e_answer_box "$WIN" Return
e2e_wait_exit "$without" "the instance started without XDG_SESSION_ID, after OK"
XDG_SESSION_ID="$XDG_SESSION_ID-other" e2e_start "$dir" "$dir"
renamed=$E2E_PID
e2e_wait_window "Error" "$renamed"
e2e_expect_no_window "SSH帐号管理" "$renamed"
e2e_answer_box "$WIN" Return
e2e_wait_exit "$renamed" "the instance started with another XDG_SESSION_ID, after OK"
e2e_expect_running "$first" "the first instance after the other launches"

# An instance with a guard of its own (a runtime directory of its own) runs beside the first.
mkdir -m 700 "$E2E_WORK/runtime-other"
XDG_RUNTIME_DIR="$E2E_WORK/runtime-other" e2e_start "$dir" "$dir"
other=$E2E_PID
e2e_wait_window "SSH帐号管理" "$other"
e2e_expect_no_window "Error" "$other"
e2e_key Escape
e2e_wait_exit "$other" "the instance with its own guard, after Esc"

# The close button ends the first; nothing is written on the way out.
e2e_close "$dialog"
e2e_wait_exit "$first" "the first instance after its close button"
expect_file_untouched "after the close button"

# The guard is free again: a new instance shows its dialog; Esc ends it.
e2e_start "$dir" "$dir"
third=$E2E_PID
e2e_wait_window "SSH帐号管理" "$third"
e2e_expect_no_window "Error" "$third"
e2e_key Escape
e2e_wait_exit "$third" "an instance started after the first ended, after Esc"

# And again; Enter in an edit field ends the dialog as well.
e2e_start "$dir" "$dir"
fourth=$E2E_PID
e2e_wait_window "SSH帐号管理" "$fourth"
e2e_geometry "$WIN"
e2e_click server
e2e_key Return
e2e_wait_exit "$fourth" "an instance after Enter in the server field"
expect_file_untouched "at the end"
e2e_log "passed"

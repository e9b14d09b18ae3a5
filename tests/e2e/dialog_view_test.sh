#!/usr/bin/env bash
# The dialog on three accounts: rows in file order with Chinese texts, column widths from the
# list's client width, a row click copying the row into the fields, a click below the rows
# emptying them; header clicks, keyboard selection and Ctrl-click as a person uses them.
# Keeps the screenshot artefacts/dialog-three-accounts.png.
# Usage: dialog_view_test.sh PROGRAM ARTEFACT_DIR
source "$(dirname "$0")/harness.sh"
e2e_begin dialog-view "$1" "$2"

dir="$E2E_WORK/accounts"
mkdir "$dir"
e2e_write_store "$dir" <<'RECORDS'
192.168.1.10	22	admin	s3cret
跳板机.内网	-5	管理员	密码甲乙
10.0.0.5	2222	deploy	p&w
RECORDS
cp "$dir/private_ssh.xml" "$E2E_WORK/before.xml"

e2e_start "$dir" "$dir"
pid=$E2E_PID
e2e_wait_window "SSH帐号管理" "$pid"
dialog=$WIN
e2e_geometry "$dialog"
e2e_expect_rows 3 "three accounts"
convert "$SHOT" -crop "${WIN_W}x${WIN_H}+${WIN_X}+${WIN_Y}" +repage "$E2E_ARTEFACTS/dialog-three-accounts.png"
e2e_log "dialog screenshot: $E2E_ARTEFACTS/dialog-three-accounts.png"

# Column widths: w x 0.4, 0.1, 0.25 and 0.25 of the client width w, each truncated; a column's
# grid line is its last pixel column.
w=$((LIST_CLIENT_RIGHT - LIST_CLIENT_LEFT + 1))
expected_lines=$(awk -v w="$w" 'BEGIN {
  split("0.4 0.1 0.25", share, " ")
  a = int(w * share[1]); b = int(w * share[2]); c = int(w * share[3])
  printf "%d %d %d %d", a - 1, a + b - 1, a + b + c - 1, a + b + 2 * c - 1 }')
[ "$LIST_COLUMN_LINES" = "$expected_lines" ] ||
  e2e_fail "column grid lines of a list $w pixels wide" "$expected_lines" "$LIST_COLUMN_LINES"

# Each row holds its record; a click below the rows empties every field, the port's as well.
e2e_expect_row 0 "first account" 192.168.1.10 22 admin s3cret
e2e_expect_row 1 "second account" 跳板机.内网 -5 管理员 密码甲乙
e2e_expect_row 2 "third account" 10.0.0.5 2222 deploy 'p&w'
e2e_click_below_rows
e2e_expect_fields "after a click below the rows" "" "" "" ""

# A click on the password column counts as a click on its row.
last_line=${LIST_COLUMN_LINES##* }
e2e_click_at $((LIST_CLIENT_LEFT + last_line - 10)) $((LIST_ROWS_TOP + LIST_ROW_HEIGHT + LIST_ROW_HEIGHT / 2))
e2e_expect_fields "after a click on the second row's password" 跳板机.内网 -5 管理员 密码甲乙

# The keyboard moves the selection but copies nothing; a header click copies nothing either
# and leaves the rows in their order.
e2e_click_row 0
e2e_key Down Down
e2e_expect_selected 2 "Down, Down from the first row"
e2e_expect_fields "after Down, Down from the first row" 192.168.1.10 22 admin s3cret
e2e_click_at $((LIST_CLIENT_LEFT + 12)) $((LIST_ROWS_TOP - 6))
e2e_click_at $((LIST_CLIENT_LEFT + w - 20)) $((LIST_ROWS_TOP - 6))
e2e_expect_fields "after clicks on two column headers" 192.168.1.10 22 admin s3cret
e2e_expect_row 2 "third account after the header clicks" 10.0.0.5 2222 deploy 'p&w'

# Ctrl-click and Shift-click add rows to the selection and copy the clicked row.
e2e_click_row 0
e2e_click_row 2 ctrl
e2e_expect_selected "0 2" "Ctrl-click on the third row after a click on the first"
e2e_expect_fields "after Ctrl-click on the third row" 10.0.0.5 2222 deploy 'p&w'
e2e_click_row 0
e2e_click_row 1 shift
e2e_expect_selected "0 1" "Shift-click on the second row after a click on the first"
e2e_expect_fields "after Shift-click on the second row" 跳板机.内网 -5 管理员 密码甲乙

e2e_key Escape
e2e_wait_exit "$pid" "the dialog after Esc"
cmp -s "$E2E_WORK/before.xml" "$dir/private_ssh.xml" ||
  e2e_fail "looking at the accounts changed private_ssh.xml" "the bytes it had at the start" "other bytes"
e2e_log "passed"

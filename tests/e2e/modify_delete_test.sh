#!/usr/bin/env bash
# Modify and Delete in a real window: a clicked row with a new port becomes the last row and
# item; Delete removes the lowest selected row only; Delete with no row selected and Modify
# with two rows selected change nothing; deleting the last account writes an empty list.
# Usage: modify_delete_test.sh PROGRAM ARTEFACT_DIR
source "$(dirname "$0")/harness.sh"
e2e_begin modify-delete "$1" "$2"

dir="$E2E_WORK/accounts"
mkdir "$dir"
e2e_write_store "$dir" <<'RECORDS'
10.0.0.1	22	root	a
10.0.0.2	2222	deploy	b
10.0.0.3	-5	admin	c
RECORDS

e2e_start "$dir" "$dir"
pid=$E2E_PID
e2e_wait_window "SSH帐号管理" "$pid"
e2e_geometry "$WIN"
e2e_expect_rows 3 "three accounts"

# No row is selected after start-up: Delete does nothing. What follows is the witness: had it
# removed a record, the file written by the Modify below would lack it.
e2e_click delete

# The second row, its port changed, moves to the end.
e2e_click_row 1
e2e_expect_fields "after a click on the second row" 10.0.0.2 2222 deploy b
e2e_type_field port 2022
e2e_click modify
e2e_wait_store "$dir" "Delete with no row, then Modify of the second row" <<'RECORDS'
10.0.0.1	22	root	a
10.0.0.3	-5	admin	c
10.0.0.2	2022	deploy	b
RECORDS
e2e_expect_rows 3 "after Modify"
e2e_expect_fields "after Modify" 10.0.0.2 2022 deploy b
e2e_expect_row 2 "the modified account" 10.0.0.2 2022 deploy b
e2e_expect_row 0 "the first account after Modify" 10.0.0.1 22 root a

# Two rows selected: Modify does nothing and leaves the selection as it was (the list hides it
# while a button has the focus), so Delete then removes the lower of the two, and only that.
e2e_click_row 2
e2e_click_row 1 ctrl
e2e_expect_selected "1 2" "Ctrl-click on the second row after a click on the third"
e2e_click modify
e2e_click delete
e2e_wait_store "$dir" "Modify with two rows, then Delete of the lower one" <<'RECORDS'
10.0.0.1	22	root	a
10.0.0.2	2022	deploy	b
RECORDS
e2e_expect_rows 2 "after Delete"
e2e_expect_row 1 "the second account after Delete" 10.0.0.2 2022 deploy b

# Down to no account at all: the empty list is written.
e2e_click_row 0
e2e_click delete
e2e_wait_store "$dir" "Delete of the first of two" <<'RECORDS'
10.0.0.2	2022	deploy	b
RECORDS
e2e_expect_rows 1 "after the second Delete"
e2e_click_row 0
e2e_click delete
e2e_wait_store "$dir" "Delete of the only account" </dev/null
e2e_expect_rows 0 "after the last Delete"
grep -q '<count>0</count>' "$dir/private_ssh.xml" ||
  e2e_fail "the file after the last Delete" "an empty list, count 0" "$(cat "$dir/private_ssh.xml")"

e2e_key Escape
e2e_wait_exit "$pid" "the dialog after Esc"
e2e_expect_only_store "$dir"
e2e_log "passed"

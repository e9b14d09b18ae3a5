#!/usr/bin/env bash
# Two instances on one directory, each in its own logon session (its own guard): B adds an
# account and ends; A, which read the file before, presses Add. A writes nothing over B's
# account: it reads the file again, shows the warning and then lists B's account, and the
# fields keep what was typed; Add pressed again saves A's account after B's.
# Usage: two_instances_test.sh PROGRAM ARTEFACT_DIR
source "$(dirname "$0")/harness.sh"
e2e_begin two-instances "$1" "$2"

dir="$E2E_WORK/accounts"
mkdir "$dir"
printf '10.0.0.1\t22\troot\ttoor\n' | e2e_write_store "$dir"

# Each instance has its own session id and its own fresh runtime directory, so that neither
# guard sees the other.
mkdir -m 700 "$E2E_WORK/runtime-a" "$E2E_WORK/runtime-b"
XDG_SESSION_ID="$XDG_SESSION_ID-a" XDG_RUNTIME_DIR="$E2E_WORK/runtime-a" e2e_start "$dir" "$dir"
a=$E2E_PID
e2e_wait_window "SSH帐号管理" "$a"
dialog_a=$WIN

XDG_SESSION_ID="$XDG_SESSION_ID-b" XDG_RUNTIME_DIR="$E2E_WORK/runtime-b" e2e_start "$dir" "$dir"
b=$E2E_PID
e2e_wait_window "SSH帐号管理" "$b"
e2e_expect_no_window "Error" "$b"
e2e_geometry "$WIN"
e2e_type_field server 10.0.0.2
e2e_type_field user bob
e2e_type_field password pw-b
e2e_click add
e2e_wait_store "$dir" "B's Add" <<'RECORDS'
10.0.0.1	22	root	toor
10.0.0.2	22	bob	pw-b
RECORDS
e2e_key Escape
e2e_wait_exit "$b" "instance B after Esc"

# A, loaded before B's Add, adds its own account: nothing is written, the list is read again.
xdotool windowactivate "$dialog_a" 2>/dev/null || true
e2e_geometry "$dialog_a"
e2e_click_field server
e2e_expect_rows 1 "A as it was loaded"
e2e_type_field server 10.0.0.3
e2e_type_field user carol
e2e_type_field password pw-a
e2e_click add
e2e_expect_box "警告" "$a" $'帐号文件 private_ssh.xml 已被其他程序修改，列表已重新读取。\n' reloaded-warning
e2e_answer_box "$WIN" Return
e2e_expect_running "$a" "A after the warning"
e2e_wait_store "$dir" "A's first Add, which must not write" <<'RECORDS'
10.0.0.1	22	root	toor
10.0.0.2	22	bob	pw-b
RECORDS
e2e_expect_rows 2 "A after the warning"
e2e_expect_fields "A's fields after the warning" 10.0.0.3 22 carol pw-a

# Pressed again, A saves its account after B's.
e2e_click add
e2e_wait_store "$dir" "A's second Add" <<'RECORDS'
10.0.0.1	22	root	toor
10.0.0.2	22	bob	pw-b
10.0.0.3	22	carol	pw-a
RECORDS
e2e_expect_rows 3 "A after its second Add"
e2e_expect_row 1 "B's account in A" 10.0.0.2 22 bob pw-b
e2e_expect_row 2 "A's account" 10.0.0.3 22 carol pw-a
e2e_shot three-accounts

e2e_key Escape
e2e_wait_exit "$a" "instance A after Esc"
e2e_expect_only_store "$dir"
e2e_log "passed"

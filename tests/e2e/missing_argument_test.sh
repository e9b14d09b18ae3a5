#!/usr/bin/env bash
# Without exactly one usable directory argument the warning comes first, before the dialog;
# after OK the dialog works on private_ssh.xml in the directory the program was started in.
# Usage: missing_argument_test.sh PROGRAM ARTEFACT_DIR
source "$(dirname "$0")/harness.sh"
e2e_begin missing-argument "$1" "$2"

dir="$E2E_WORK/start here"
mkdir "$dir"
printf '10.0.0.1\t22\troot\ttoor\n' | e2e_write_store "$dir"

# warning_then_dialog LABEL ARG...: the warning alone, then after OK the dialog.
warning_then_dialog() {
  local label=$1
  shift
  e2e_start "$dir" "$@"
  pid=$E2E_PID
  E2E_NEVER_TITLE="SSH帐号管理" E2E_NEVER_PID=$pid
  e2e_expect_box "警告" "$pid" "无法设置正确的工作目录!请在浏览器配置菜单中启动该程序" "$label-warning"
  e2e_check_never
  E2E_NEVER_TITLE=""
  e2e_answer_box "$WIN" Return
  e2e_wait_window "SSH帐号管理" "$pid"
  e2e_geometry "$WIN"
}

# No argument: the dialog shows the accounts of the inherited working directory, and a change
# is written there.
warning_then_dialog no-argument
e2e_measure_list no-argument-dialog
((LIST_ROWS == 1)) || e2e_fail "rows of the inherited directory's store" 1 "$LIST_ROWS"
e2e_expect_row 0 "the inherited directory's account" 10.0.0.1 22 root toor
e2e_type_field server 10.0.0.2
e2e_type_field port 2200
e2e_type_field user admin
e2e_type_field password pw
e2e_click add
e2e_wait_store "$dir" "Add after the warning" <<'RECORDS'
10.0.0.1	22	root	toor
10.0.0.2	2200	admin	pw
RECORDS
e2e_key Escape
e2e_wait_exit "$pid" "the instance started without an argument, after Esc"

# Two arguments, and a directory that does not exist: the same warning first.
warning_then_dialog two-arguments "$E2E_WORK/start" here
e2e_key Escape
e2e_wait_exit "$pid" "the instance started with two arguments, after Esc"
warning_then_dialog no-such-directory "$E2E_WORK/no such directory"
e2e_key Escape
e2e_wait_exit "$pid" "the instance started on a missing directory, after Esc"
[ ! -e "$E2E_WORK/no such directory" ] || e2e_fail "the missing directory was created"
e2e_log "passed"

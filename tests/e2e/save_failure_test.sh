#!/usr/bin/env bash
# A save that fails in a real window: on a full disk (a 64 KB file system mounted over the
# accounts directory; root only) Add shows one error box that says why, the dialog stays open
# with the fields as typed and the list as the file holds it, and the file keeps its bytes.
# With room made, Add pressed again saves.
# Usage: save_failure_test.sh PROGRAM ARTEFACT_DIR
source "$(dirname "$0")/harness.sh"
e2e_begin save-failure "$1" "$2"

dir="$E2E_WORK/accounts"
mkdir "$dir"
mount -t tmpfs -o size=64k,mode=0700 tmpfs "$dir" || e2e_fail_plain "mounting a 64 KB tmpfs needs root"
# Taken down before the harness removes the work directory.
trap 'status=$?; umount -l "$dir" || echo "umount $dir failed" >&2; (exit $status); e2e_cleanup' EXIT

# Two files of about 36 KB do not fit: the new one cannot be written beside the old.
long=$(printf 'x%.0s' $(seq 12000))
e2e_write_store "$dir" <<RECORDS
10.0.0.1	22	root	$long
10.0.0.2	22	deploy	$long
10.0.0.3	22	admin	$long
RECORDS
cp "$dir/private_ssh.xml" "$E2E_WORK/before.xml"

e2e_start "$dir" "$dir"
pid=$E2E_PID
e2e_wait_window "SSH帐号管理" "$pid"
e2e_geometry "$WIN"
e2e_expect_rows 3 "three accounts"
e2e_type_field server 10.0.0.4
e2e_type_field user carol
e2e_type_field password pw4
e2e_click add
e2e_expect_box "错误" "$pid" $'无法保存帐号文件 private_ssh.xml：磁盘空间不足。\n' disk-full-box
e2e_answer_box "$WIN" Return
e2e_expect_running "$pid" "the dialog after the error box"
cmp -s "$E2E_WORK/before.xml" "$dir/private_ssh.xml" ||
  e2e_fail "private_ssh.xml after the failed save" "its bytes as before" "$(e2e_store_records "$dir" | cut -c1-40)"
e2e_expect_only_store "$dir"
e2e_expect_rows 3 "after the failed save"
e2e_expect_fields "after the failed save" 10.0.0.4 22 carol pw4

mount -o remount,size=1m "$dir" || e2e_fail "making room on the small file system"
e2e_click add
e2e_wait_store "$dir" "Add once there is room" <<RECORDS
10.0.0.1	22	root	$long
10.0.0.2	22	deploy	$long
10.0.0.3	22	admin	$long
10.0.0.4	22	carol	pw4
RECORDS
e2e_expect_rows 4 "after the second Add"
e2e_expect_no_window "错误" "$pid"

e2e_key Escape
e2e_wait_exit "$pid" "the dialog after Esc"
e2e_expect_only_store "$dir"
e2e_log "passed"

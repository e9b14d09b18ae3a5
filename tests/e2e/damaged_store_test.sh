#!/usr/bin/env bash
# A damaged private_ssh.xml: one "Error" box with the archive's text and no dialog; after OK
# the process ends, the file is left as it was, and a new instance starts right afterwards.
# Usage: damaged_store_test.sh PROGRAM ARTEFACT_DIR
source "$(dirname "$0")/harness.sh"
e2e_begin damaged-store "$1" "$2"

dir="$E2E_WORK/accounts"
mkdir "$dir"
# A hand edit left a bare ampersand in a password.
printf '10.0.0.1\t22\troot\tX\n' | e2e_write_store "$dir"
sed -i 's|<password_>X</password_>|<password_>a\&b</password_>|' "$dir/private_ssh.xml"
grep -q '<password_>a&b</password_>' "$dir/private_ssh.xml" || e2e_fail_plain "could not damage the fixture"
cp "$dir/private_ssh.xml" "$E2E_WORK/before.xml"

e2e_start "$dir" "$dir"
pid=$E2E_PID
E2E_NEVER_TITLE="SSH帐号管理" E2E_NEVER_PID=$pid
e2e_expect_box "Error" "$pid" "unrecognized XML syntax" error-box
e2e_answer_box "$WIN" Return
e2e_wait_exit "$pid" "the instance whose store is damaged, after OK"
E2E_NEVER_TITLE=""
cmp -s "$E2E_WORK/before.xml" "$dir/private_ssh.xml" ||
  e2e_fail "the damaged file was changed" "its bytes as before" "other bytes"
e2e_expect_only_store "$dir"

# Repaired, the same directory opens in a new instance: the guard was released.
printf '10.0.0.1\t22\troot\tab\n' | e2e_write_store "$dir"
e2e_start "$dir" "$dir"
pid=$E2E_PID
e2e_wait_window "SSH帐号管理" "$pid"
e2e_expect_no_window "Error" "$pid"
e2e_key Escape
e2e_wait_exit "$pid" "the instance on the repaired store, after Esc"
e2e_log "passed"

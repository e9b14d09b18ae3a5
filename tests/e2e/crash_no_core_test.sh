#!/usr/bin/env bash
# A crash of the running program, with the accounts loaded, leaves no core file behind: not in
# the accounts directory (its working directory, where this system writes core files), even
# when it was started with no limit on their size.
# Usage: crash_no_core_test.sh PROGRAM ARTEFACT_DIR
source "$(dirname "$0")/harness.sh"
e2e_begin crash-no-core "$1" "$2"

dir="$E2E_WORK/accounts"
mkdir "$dir"
printf '10.0.0.1\t22\troot\tsecret-password\n' | e2e_write_store "$dir"

ulimit -c unlimited || e2e_fail_plain "cannot lift the core file limit for the test"
# The sanitizer build turns core files off by itself; here that is left to the program.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}disable_coredump=0"

# A process that does not protect itself, in the same place and with the same limit: it shows
# whether this system writes core files at all, and where.
mkdir "$E2E_WORK/control"
(cd "$E2E_WORK/control" && exec sleep 60) &
control=$!
sleep 0.3
kill -ABRT "$control"
wait "$control" || true
if [ -n "$(ls -A "$E2E_WORK/control")" ]; then
  e2e_log "control: an unprotected process left $(ls -A "$E2E_WORK/control")"
else
  e2e_log "control: this system writes no core file into the working directory ($(cat /proc/sys/kernel/core_pattern)); the limit is checked all the same"
fi

e2e_start "$dir" "$dir"
pid=$E2E_PID
e2e_wait_window "SSH帐号管理" "$pid"
limit=$(awk '/^Max core file size/ { print $5, $6 }' "/proc/$pid/limits")
[ "$limit" = "0 0" ] || e2e_fail "the running program's core file limit" "0 0" "$limit"

kill -ABRT "$pid"
for ((i = 0; i < 400; i++)); do
  e2e_alive "$pid" || break
  sleep "$E2E_POLL"
done
status=0
wait "$pid" || status=$?
[ "$status" = 134 ] || e2e_fail "the program after SIGABRT" "killed by SIGABRT (status 134)" "status $status"
e2e_expect_only_store "$dir"
e2e_log "passed"

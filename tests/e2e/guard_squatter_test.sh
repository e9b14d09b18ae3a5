#!/usr/bin/env bash
# Another local user who binds every abstract socket name the single-instance guard has used
# or could use for us stops no instance: the program shows its dialog, with its runtime
# directory (where no other user can reach the guard) and without one (where a name held by
# another user is no running instance).
# Usage: guard_squatter_test.sh PROGRAM ARTEFACT_DIR
source "$(dirname "$0")/harness.sh"
e2e_begin guard-squatter "$1" "$2"

dir="$E2E_WORK/accounts"
mkdir "$dir"
printf '10.0.0.1\t22\troot\ttoor\n' | e2e_write_store "$dir"

# The squatter runs as nobody; its input stays open (a FIFO) until the test ends.
mkfifo "$E2E_WORK/squatter-in"
setpriv --reuid=65534 --regid=65534 --clear-groups /usr/bin/python3 "$E2E_HERE/squatter.py" \
  "$(cat /proc/self/sessionid 2>/dev/null || echo none)" "$(id -u)" 0 <"$E2E_WORK/squatter-in" >"$E2E_WORK/squatter.out" 2>&1 &
E2E_CLIP_PIDS+=("$!") # stopped at the end with the other helpers
exec {squatter_in}>"$E2E_WORK/squatter-in"
for ((i = 0; i < 300; i++)); do
  grep -q '^ready' "$E2E_WORK/squatter.out" && break
  sleep "$E2E_POLL"
done
grep -q '^ready [1-9]' "$E2E_WORK/squatter.out" ||
  e2e_fail_plain "the squatter did not get ready: $(cat "$E2E_WORK/squatter.out")"
e2e_log "squatter as nobody: $(cat "$E2E_WORK/squatter.out")"

# With the runtime directory.
e2e_start "$dir" "$dir"
first=$E2E_PID
e2e_wait_window "SSH帐号管理" "$first"
e2e_expect_no_window "Error" "$first"
e2e_key Escape
e2e_wait_exit "$first" "the instance with a runtime directory, after Esc"

# Without one (and with no /run/user/<uid> of ours, the guard is the abstract name).
saved_runtime=$XDG_RUNTIME_DIR
unset XDG_RUNTIME_DIR
e2e_start "$dir" "$dir"
export XDG_RUNTIME_DIR=$saved_runtime
second=$E2E_PID
e2e_wait_window "SSH帐号管理" "$second"
e2e_expect_no_window "Error" "$second"
e2e_key Escape
e2e_wait_exit "$second" "the instance without a runtime directory, after Esc"
if [ ! -d "/run/user/$(id -u)" ]; then
  grep -q "running without a single-instance guard: .*held by user id 65534" "$E2E_WORK/program-1.log" ||
    e2e_fail "what the program said about its guard" "that another user holds the name" \
      "$(cat "$E2E_WORK/program-1.log")"
fi
exec {squatter_in}>&-
e2e_log "passed"

#!/usr/bin/env bash
# The program on a Wayland compositor (weston, headless) behaves as on X11: without an argument
# the warning comes first and the dialog, on the inherited directory's accounts, after OK; a
# second instance shows only "已经有一个实例在运行" and ends after OK; the first goes on, ends
# with status 0 when its window is closed, and a new one starts afterwards. No process writes
# a single warning: what Wayland does not allow a client (placing its windows, activating
# them) is left to the compositor without a word. Driven through the accessibility bus, since
# a headless compositor has no input devices.
# Usage: wayland_test.sh PROGRAM ARTEFACT_DIR
source "$(dirname "$0")/harness.sh"
source "$E2E_HERE/desktop_session.sh"
e2e_begin_wayland wayland "$1" "$2"
e2e_begin_accessibility

dir="$E2E_WORK/accounts"
mkdir "$dir"
printf '10.0.0.1\t22\troot\ttoor\n' | e2e_write_store "$dir"
cp "$dir/private_ssh.xml" "$E2E_WORK/before.xml"
title="SSH帐号管理"
rows=$'服务器\t端口\t用户名\t密码\n10.0.0.1\t22\troot\ttoor'

# No argument: the warning before the dialog, then the accounts of the inherited directory.
e2e_start "$dir"
first=$E2E_PID
e2e_at "$first" window 警告
e2e_at "$first" box-text 警告
[ "$AT" = "无法设置正确的工作目录!请在浏览器配置菜单中启动该程序" ] ||
  e2e_fail "the text of the box \"警告\"" "无法设置正确的工作目录!请在浏览器配置菜单中启动该程序" "$AT"
e2e_at "$first" no-window "$title"
e2e_at "$first" press 警告 OK
e2e_at "$first" window "$title"
e2e_at "$first" wait-rows "$title" <<<"$rows"

# A second instance in the same session: only the box, which ends it after OK.
e2e_start "$dir" "$dir"
second=$E2E_PID
e2e_at "$second" window Error
e2e_at "$second" box-text Error
[ "$AT" = "已经有一个实例在运行" ] || e2e_fail "the text of the second instance's box" "已经有一个实例在运行" "$AT"
e2e_at "$second" no-window "$title"
e2e_at "$second" press Error OK
e2e_wait_exit "$second" "the second instance after OK"

# The first goes on as it was, and ends cleanly when its window is closed.
e2e_expect_running "$first" "the first instance after the second one ended"
e2e_at "$first" wait-rows "$title" <<<"$rows"
e2e_at "$first" field "$title" 端口
[ "$AT" = "22" ] || e2e_fail "the first dialog's port field after the second instance" "22" "$AT"
e2e_at "$first" close "$title"
e2e_wait_exit "$first" "the first instance after its window was closed"

# Once it has ended, a new instance starts normally.
e2e_start "$dir" "$dir"
third=$E2E_PID
e2e_at "$third" window "$title"
e2e_at "$third" wait-rows "$title" <<<"$rows"
e2e_at "$third" close "$title"
e2e_wait_exit "$third" "the instance started after the first had ended"

cmp -s "$E2E_WORK/before.xml" "$dir/private_ssh.xml" ||
  e2e_fail "private_ssh.xml changed" "the bytes it had at the start" "$(e2e_store_records "$dir")"
e2e_expect_only_store "$dir"
e2e_expect_quiet "three instances on Wayland"
e2e_log "passed"

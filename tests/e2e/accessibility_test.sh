#!/usr/bin/env bash
# The dialog as a screen reader's user meets it, through the accessibility bus alone: the four
# fields are found by the names of their labels, the buttons by their texts, the list is read
# with its column headings and rows; an account typed into the fields and added with 添加 shows
# as the last row and is in the file; an incomplete account brings the "错误" box, whose text
# can be read; the window's Close action ends the program. On X11 (Xvfb) or on Wayland (weston,
# headless), where nothing else can send input.
# Usage: accessibility_test.sh PROGRAM ARTEFACT_DIR x11|wayland
source "$(dirname "$0")/harness.sh"
source "$E2E_HERE/desktop_session.sh"
case "${3:-}" in
  x11) e2e_begin accessibility-x11 "$1" "$2" ;;
  wayland) e2e_begin_wayland accessibility-wayland "$1" "$2" ;;
  *) echo "usage: $0 PROGRAM ARTEFACT_DIR x11|wayland" >&2; exit 2 ;;
esac
e2e_begin_accessibility

dir="$E2E_WORK/accounts"
mkdir "$dir"
printf '跳板机.内网\t-5\t管理员\t密码甲乙\n' | e2e_write_store "$dir"
title="SSH帐号管理"
headings=$'服务器\t端口\t用户名\t密码'

e2e_start "$dir" "$dir"
pid=$E2E_PID
e2e_at "$pid" window "$title"

# Every control a person can reach has a name; the fields are named after their labels.
e2e_at "$pid" names "$title"
expected=$'text\t服务器\ntext\t端口\ntext\t用户名\ntext\t密码\npush button\t添加\npush button\t删除\npush button\t修改'
seen=$(grep -E $'^(text|push button)\t' <<<"$AT")
[ "$seen" = "$expected" ] || e2e_fail "the names of the fields and buttons" "$expected" "$seen"

e2e_at "$pid" wait-rows "$title" <<<"$headings"$'\n跳板机.内网\t-5\t管理员\t密码甲乙'
e2e_at "$pid" field "$title" 端口
[ "$AT" = "22" ] || e2e_fail "the port field of a new dialog" "22" "$AT"

# An account typed into the fields and added: the last row, and the file.
for field in 服务器 端口 用户名 密码; do
  case $field in
    服务器) text=192.168.7.20 ;; 端口) text=2200 ;; 用户名) text=运维 ;; 密码) text='p&w <x>' ;;
  esac
  e2e_at "$pid" set "$title" "$field" "$text"
done
e2e_at "$pid" press "$title" 添加
e2e_at "$pid" wait-rows "$title" <<<"$headings"$'\n跳板机.内网\t-5\t管理员\t密码甲乙\n192.168.7.20\t2200\t运维\tp&w <x>'
e2e_wait_store "$dir" "after 添加" <<<$'跳板机.内网\t-5\t管理员\t密码甲乙\n192.168.7.20\t2200\t运维\tp&w <x>'
cp "$dir/private_ssh.xml" "$E2E_WORK/after-add.xml"

# An account without a user name: the "错误" box, read through the bus, and nothing changes.
e2e_at "$pid" set "$title" 用户名 ""
e2e_at "$pid" press "$title" 添加
e2e_at "$pid" window 错误
e2e_at "$pid" box-text 错误
[ "$AT" = "不能添加不完整信息" ] || e2e_fail "the text of the box \"错误\"" "不能添加不完整信息" "$AT"
e2e_at "$pid" press 错误 OK
e2e_at "$pid" wait-gone 错误
e2e_at "$pid" wait-rows "$title" <<<"$headings"$'\n跳板机.内网\t-5\t管理员\t密码甲乙\n192.168.7.20\t2200\t运维\tp&w <x>'
cmp -s "$E2E_WORK/after-add.xml" "$dir/private_ssh.xml" ||
  e2e_fail "private_ssh.xml changed after the refused account" "the file as after 添加" "$(e2e_store_records "$dir")"

e2e_at "$pid" close "$title"
e2e_wait_exit "$pid" "the program after its window's Close action"
e2e_expect_only_store "$dir"
e2e_expect_quiet "the whole run"
e2e_log "passed"

#!/usr/bin/env bash
# Add, typed and clicked in a real window: an incomplete account is refused with the error
# box; a numeric server is stored at once as the last item and the last row; a server with a
# letter draws the security prompt, No storing nothing and Yes storing it as typed; an account
# typed in Chinese is stored as its UTF-8 bytes; Enter on the focused Add button adds.
# Usage: add_command_test.sh PROGRAM ARTEFACT_DIR
source "$(dirname "$0")/harness.sh"
e2e_begin add-command "$1" "$2"

dir="$E2E_WORK/accounts"
mkdir "$dir"
e2e_start "$dir" "$dir"
pid=$E2E_PID
e2e_wait_window "SSH帐号管理" "$pid"
dialog=$WIN
e2e_geometry "$dialog"
e2e_expect_rows 0 "an empty directory"

# An empty password: the error box, and the fields keep what was typed.
e2e_type_field server 10.1.2.3
e2e_type_field port 2200
e2e_type_field user alice
e2e_click add
e2e_expect_box "错误" "$pid" "不能添加不完整信息" incomplete-account
e2e_answer_box "$WIN" Return
e2e_expect_fields "after the error box" 10.1.2.3 2200 alice ""

# Complete: stored without a question, the last item of the file and the last row.
e2e_type_field password pw1
e2e_click add
e2e_wait_store "$dir" "Add of 10.1.2.3" <<'RECORDS'
10.1.2.3	2200	alice	pw1
RECORDS
e2e_expect_rows 1 "after the first Add"
e2e_expect_fields "after the first Add" 10.1.2.3 2200 alice pw1
e2e_expect_row 0 "the added account" 10.1.2.3 2200 alice pw1

# A host name draws the prompt; No stores nothing. The numeric Add after it is the witness:
# when its record is there, the answer No has been handled long before.
e2e_type_field server db.example
e2e_click add
e2e_expect_box "安全提示" "$pid" "建议服务器地址尽量使用IP地址而不是域名。要继续吗?" prompt-no
e2e_answer_box "$WIN" Escape
e2e_type_field server 10.9.9.9
e2e_click add
e2e_wait_store "$dir" "No to the prompt, then Add of 10.9.9.9" <<'RECORDS'
10.1.2.3	2200	alice	pw1
10.9.9.9	2200	alice	pw1
RECORDS

# Yes stores the server text as typed, as the last item and the last row.
e2e_type_field server db.example
e2e_click add
e2e_expect_box "安全提示" "$pid" "建议服务器地址尽量使用IP地址而不是域名。要继续吗?" prompt-yes
e2e_answer_box "$WIN" Return
e2e_wait_store "$dir" "Yes to the prompt" <<'RECORDS'
10.1.2.3	2200	alice	pw1
10.9.9.9	2200	alice	pw1
db.example	2200	alice	pw1
RECORDS
e2e_expect_rows 3 "after Yes to the prompt"
e2e_expect_row 2 "the account stored after Yes" db.example 2200 alice pw1

# An account typed in Chinese: its characters reach the file as UTF-8.
e2e_type_field server 跳板机.内网
e2e_type_field port 22
e2e_type_field user 管理员
e2e_type_field password 密码甲乙
e2e_click add
e2e_expect_box "安全提示" "$pid" "建议服务器地址尽量使用IP地址而不是域名。要继续吗?" prompt-chinese
e2e_answer_box "$WIN" Return
e2e_wait_store "$dir" "Add of an account in Chinese" <<'RECORDS'
10.1.2.3	2200	alice	pw1
10.9.9.9	2200	alice	pw1
db.example	2200	alice	pw1
跳板机.内网	22	管理员	密码甲乙
RECORDS
# The same characters, spelled out as UTF-8 bytes, in the item's lines of the file.
python3 - "$dir/private_ssh.xml" <<'PY' ||
import sys
item = (b"\t\t<hostname_>\xe8\xb7\xb3\xe6\x9d\xbf\xe6\x9c\xba.\xe5\x86\x85\xe7\xbd\x91</hostname_>\r\n"
        b"\t\t<port_>22</port_>\r\n"
        b"\t\t<username_>\xe7\xae\xa1\xe7\x90\x86\xe5\x91\x98</username_>\r\n"
        b"\t\t<password_>\xe5\xaf\x86\xe7\xa0\x81\xe7\x94\xb2\xe4\xb9\x99</password_>\r\n")
sys.exit(0 if item in open(sys.argv[1], "rb").read() else 1)
PY
  e2e_fail "the Chinese account's UTF-8 bytes in private_ssh.xml" "its four member lines as UTF-8" \
    "$(LC_ALL=C od -c "$dir/private_ssh.xml" | tail -n 24)"
e2e_expect_rows 4 "after the Chinese account"
e2e_expect_row 3 "the Chinese account" 跳板机.内网 22 管理员 密码甲乙
e2e_shot four-accounts

# From the keyboard: Tab from the password field reaches Add, and Enter presses it; the dialog
# stays open (only Enter in an edit field ends it).
e2e_type_field server 10.5.5.5
e2e_type_field user bob
e2e_type_field password pw5
e2e_key Tab Return
e2e_wait_store "$dir" "Tab from the password field, then Enter" <<'RECORDS'
10.1.2.3	2200	alice	pw1
10.9.9.9	2200	alice	pw1
db.example	2200	alice	pw1
跳板机.内网	22	管理员	密码甲乙
10.5.5.5	22	bob	pw5
RECORDS
e2e_expect_running "$pid" "Enter on the Add button"
e2e_expect_rows 5 "after Enter on the Add button"

e2e_key Escape
e2e_wait_exit "$pid" "the dialog after Esc"
e2e_expect_only_store "$dir"
e2e_log "passed"

#!/usr/bin/env bash
# The program started under a path that holds a double quote (a link to it in a directory
# named so): the command line it rebuilds must split back into the arguments it got. With
# the directory as its argument it works there without a warning; with no argument it warns,
# even where the quote could have split off a second argument naming a real directory.
# Usage: quoted_program_path_test.sh PROGRAM ARTEFACT_DIR
source "$(dirname "$0")/harness.sh"
e2e_begin quoted-program-path "$1" "$2"

bin="$E2E_WORK/bin\"s"
mkdir "$bin"
ln -s "$(readlink -f "$E2E_PROGRAM")" "$bin/marrowfeld"
E2E_PROGRAM="$bin/marrowfeld"

dir="$E2E_WORK/accounts"
mkdir "$dir"
printf '10.0.0.1\t22\troot\ttoor\n' | e2e_write_store "$dir"

e2e_start "$E2E_WORK" "$dir"
pid=$E2E_PID
E2E_NEVER_TITLE="警告" E2E_NEVER_PID=$pid
e2e_wait_window "SSH帐号管理" "$pid"
e2e_geometry "$WIN"
e2e_expect_rows 1 "the argument's directory"
e2e_expect_row 0 "the argument's account" 10.0.0.1 22 root toor
e2e_check_never
E2E_NEVER_TITLE=""
e2e_key Escape
e2e_wait_exit "$pid" "the instance started with the directory, after Esc"

# Split at the quote, the path would give the second argument s/marrowfeld, a directory
# below the one the program starts in.
start="$E2E_WORK/start"
mkdir -p "$start/s/marrowfeld"
printf '10.0.0.2\t22\twrong\tstore\n' | e2e_write_store "$start/s/marrowfeld"
printf '10.0.0.3\t22\tinherited\tdirectory\n' | e2e_write_store "$start"
e2e_start "$start"
pid=$E2E_PID
E2E_NEVER_TITLE="SSH帐号管理" E2E_NEVER_PID=$pid
e2e_expect_box "警告" "$pid" "无法设置正确的工作目录!请在浏览器配置菜单中启动该程序" no-argument-warning
E2E_NEVER_TITLE=""
e2e_answer_box "$WIN" Return
e2e_wait_window "SSH帐号管理" "$pid"
e2e_geometry "$WIN"
e2e_expect_rows 1 "the inherited directory"
e2e_expect_row 0 "the inherited directory's account" 10.0.0.3 22 inherited directory
e2e_key Escape
e2e_wait_exit "$pid" "the instance started without an argument, after Esc"
e2e_log "passed"

#!/usr/bin/env bash
# The list as a person drives it by keyboard, with the focus it has after start-up: End and
# Home select the last and the first row, letters typed select the next server that starts
# with them, and none of it copies a row into the fields. A press dragged from one row to
# another selects the pressed row only and copies it, so Modify then acts on that row; a row
# picked by keyboard is the one Delete removes.
# Usage: list_keyboard_test.sh PROGRAM ARTEFACT_DIR
source "$(dirname "$0")/harness.sh"
e2e_begin list-keyboard "$1" "$2"

# wait_selected "ROW..." WHAT: waits (bounded) until these rows are drawn selected: a key
# sent with xdotool may not have been handled and drawn yet when a screenshot is taken.
wait_selected() {
  local rows=$1 what=$2 i
  for ((i = 0; i < 40; i++)); do
    e2e_measure_list "$(tr -c 'a-zA-Z0-9\n' - <<<"$what")"
    [ "$LIST_SELECTED" = "$rows" ] && return 0
    sleep 0.25
  done
  e2e_fail "$what: selected rows" "${rows:-none}" "${LIST_SELECTED:-none}"
}

dir="$E2E_WORK/accounts"
mkdir "$dir"
e2e_write_store "$dir" <<'RECORDS'
alpha.example	22	a	pa
bravo.example	22	b	pb
charlie.example	22	c	pc
delta.example	22	d	pd
echo.example	22	e	pe
RECORDS

e2e_start "$dir" "$dir"
pid=$E2E_PID
e2e_wait_window "SSH帐号管理" "$pid"
e2e_geometry "$WIN"
e2e_expect_rows 5 "five accounts"

e2e_key End
wait_selected 4 "End"
e2e_key Home
wait_selected 0 "Home after End"
xdotool type --delay 20 ch
wait_selected 2 "typing ch"
e2e_key Down
wait_selected 3 "Down after typing ch"
e2e_key shift+Up shift+Up
wait_selected "1 2 3" "Shift+Up twice"
e2e_key Home
xdotool type --delay 20 e
wait_selected 4 "Home, then typing e"
e2e_expect_fields "after the keyboard selections" "" 22 "" ""

# Press on the second row, drag over the third to the fourth, release.
x=$((LIST_CLIENT_LEFT + 12))
e2e_move "$x" $((LIST_ROWS_TOP + LIST_ROW_HEIGHT + LIST_ROW_HEIGHT / 2))
xdotool mousedown 1
e2e_move "$x" $((LIST_ROWS_TOP + 2 * LIST_ROW_HEIGHT + LIST_ROW_HEIGHT / 2))
e2e_move "$x" $((LIST_ROWS_TOP + 3 * LIST_ROW_HEIGHT + LIST_ROW_HEIGHT / 2))
xdotool mouseup 1
wait_selected 1 "a press on the second row dragged to the fourth"
e2e_expect_fields "after the drag" bravo.example 22 b pb
e2e_type_field port 2022
e2e_click modify
e2e_expect_box "安全提示" "$pid" "建议服务器地址尽量使用IP地址而不是域名。要继续吗?" modify-prompt
e2e_answer_box "$WIN" Return
e2e_wait_store "$dir" "Modify after the drag" <<'RECORDS'
alpha.example	22	a	pa
charlie.example	22	c	pc
delta.example	22	d	pd
echo.example	22	e	pe
bravo.example	2022	b	pb
RECORDS

# A click below the rows gives the list the focus and selects nothing; End then picks the
# last row, which Delete removes.
e2e_click_below_rows
e2e_key End
wait_selected 4 "End after a click below the rows"
e2e_click delete
e2e_wait_store "$dir" "Delete of the row End selected" <<'RECORDS'
alpha.example	22	a	pa
charlie.example	22	c	pc
delta.example	22	d	pd
echo.example	22	e	pe
RECORDS

e2e_key Escape
e2e_wait_exit "$pid" "the dialog after Esc"
e2e_log "passed"

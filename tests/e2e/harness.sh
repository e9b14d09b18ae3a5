# Shared harness of the real-window tests; sourced by each test script.
#
# Each test gets its own Xvfb display, its own temporary directory and its own runtime
# directory (XDG_RUNTIME_DIR, a fresh 0700 directory: the program's single-instance guard lives
# there, so it meets no other test's), and leaves nothing running behind it.
# Every wait polls with a bound; on failure the test says what it expected and what it saw,
# and keeps a screenshot of the whole screen.
#
# Usage in a test script:
#   source "$(dirname "$0")/harness.sh"
#   e2e_begin NAME PROGRAM ARTEFACT_DIR
# A test runs on its own as: bash tests/e2e/NAME_test.sh build/app/marrowfeld ARTEFACT_DIR,
# or through CTest: ctest --test-dir build -L e2e
set -euo pipefail

E2E_HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# Generous bounds: the machine may be busy with other builds and tests.
E2E_TIMEOUT=${E2E_TIMEOUT:-40}   # seconds for a window to appear, a process to end, a file to change
E2E_POLL=0.1                     # seconds between two looks
E2E_SCREEN_W=1280
E2E_SCREEN_H=1024

# The dialog template: the dialog's size in dialog units, and the controls' rectangles.
DLG_W_DU=301
DLG_H_DU=200
declare -A CTL=(
  [list]="7 7 288 106"
  [server]="52 124 93 14"
  [port]="184 124 93 14"
  [user]="52 145 93 14"
  [password]="184 145 93 14"
  [add]="64 169 50 14"
  [delete]="125 169 50 14"
  [modify]="186 169 50 14"
)

E2E_NAME=""
WIN_ID=""
E2E_PROGRAM=""
E2E_ARTEFACTS=""
E2E_WORK=""
E2E_XVFB_PID=""
E2E_PIDS=()          # every process of the program that this test started
E2E_CLIP_PIDS=()     # xclip processes holding a clipboard marker
E2E_SERVICE_PIDS=()  # servers started for the test: a Wayland compositor, a private bus
E2E_LAST_SHOT=""
E2E_STEP=0

e2e_log() { printf '[%s] %s\n' "$E2E_NAME" "$*" >&2; }

e2e_cleanup() {
  local status=$?
  local pid
  for pid in "${E2E_PIDS[@]}"; do
    if e2e_alive "$pid"; then
      e2e_log "stopping the program's process $pid, still running at the end"
      kill "$pid" 2>/dev/null || true
    fi
  done
  for pid in "${E2E_CLIP_PIDS[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${E2E_PIDS[@]}" "${E2E_CLIP_PIDS[@]}"; do
    e2e_reap "$pid" 5 || { kill -KILL "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; }
  done
  # Servers a test started besides the display (a compositor, a bus), once nothing uses them.
  for pid in "${E2E_SERVICE_PIDS[@]}"; do
    kill "$pid" 2>/dev/null || true
    e2e_reap "$pid" 5 || { kill -KILL "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; }
  done
  if [ -n "$E2E_XVFB_PID" ]; then
    kill "$E2E_XVFB_PID" 2>/dev/null || true
    wait "$E2E_XVFB_PID" 2>/dev/null || true
  fi
  [ -n "$E2E_WORK" ] && rm -rf "$E2E_WORK"
  exit "$status"
}

# Waits (bounded) for a child process to end and reaps it; fails when it does not end in time.
e2e_reap() {
  local pid=$1 limit=$2 i
  local n=$(awk -v t="$limit" -v p="$E2E_POLL" 'BEGIN { print int(t / p) }')
  for ((i = 0; i < n; i++)); do
    if ! e2e_alive "$pid"; then
      wait "$pid" 2>/dev/null || true
      return 0
    fi
    sleep "$E2E_POLL"
  done
  return 1
}

# True while the process runs (a child that ended but was not reaped yet counts as ended).
e2e_alive() {
  local state
  state=$(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null) || return 1
  [ -n "$state" ] && [ "$state" != Z ] && [ "$state" != X ]
}

e2e_begin() {
  E2E_NAME=$1
  E2E_PROGRAM=$2
  E2E_ARTEFACTS=$3
  [ -x "$E2E_PROGRAM" ] || { echo "program not found or not executable: $E2E_PROGRAM" >&2; exit 1; }
  local tool
  for tool in Xvfb xdotool xwininfo xprop import convert xclip python3 awk; do
    command -v "$tool" >/dev/null ||
      { echo "$tool is missing: install the test tools with scripts/deps.sh test" >&2; exit 1; }
  done
  mkdir -p "$E2E_ARTEFACTS"
  rm -f "$E2E_ARTEFACTS/$E2E_NAME"-*.png
  E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/marrowfeld-e2e.XXXXXX")
  trap e2e_cleanup EXIT
  trap 'exit 130' INT TERM

  # Qt on X11 with a fixed, plain environment: no desktop theme, no session bus, a UTF-8 locale.
  # The runtime directory keeps this test's single-instance guard apart from every other's;
  # the session id is only what a login would set, and chooses no guard.
  mkdir -m 700 "$E2E_WORK/runtime"
  export XDG_RUNTIME_DIR="$E2E_WORK/runtime"
  export XDG_SESSION_ID="e2e-$E2E_NAME-$$"
  export HOME="$E2E_WORK/home"
  mkdir -p "$HOME"
  export LC_ALL=C.UTF-8
  export QT_QPA_PLATFORM=xcb
  unset QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS WAYLAND_DISPLAY
  unset DBUS_SESSION_BUS_ADDRESS SESSION_MANAGER

  # Xvfb picks a free display itself and writes its number once it accepts clients.
  Xvfb -displayfd 1 -screen 0 "${E2E_SCREEN_W}x${E2E_SCREEN_H}x24" -dpi 96 -nolisten tcp -noreset \
    >"$E2E_WORK/display" 2>"$E2E_WORK/xvfb.log" &
  E2E_XVFB_PID=$!
  local i
  for ((i = 0; i < 200; i++)); do
    [ -s "$E2E_WORK/display" ] && break
    e2e_alive "$E2E_XVFB_PID" || { cat "$E2E_WORK/xvfb.log" >&2; e2e_fail_plain "Xvfb ended at start-up"; }
    sleep "$E2E_POLL"
  done
  [ -s "$E2E_WORK/display" ] || e2e_fail_plain "Xvfb gave no display number within 20 s"
  export DISPLAY=":$(head -n1 "$E2E_WORK/display")"
  e2e_log "display $DISPLAY, work directory $E2E_WORK"
}

# A failure before there is a screen to shoot.
e2e_fail_plain() {
  echo "FAIL [$E2E_NAME]: $*" >&2
  exit 1
}

# e2e_fail WHAT EXPECTED SEEN: reports, keeps a screenshot of the screen, ends the test.
e2e_fail() {
  local what=$1 expected=${2:-} seen=${3:-}
  local shot="$E2E_ARTEFACTS/$E2E_NAME-failure.png"
  {
    echo "FAIL [$E2E_NAME]: $what"
    [ -n "$expected" ] && printf '  expected: %s\n' "$expected"
    [ -n "$seen" ] && printf '  seen:     %s\n' "$seen"
    if import -window root "$shot" 2>/dev/null; then
      echo "  screenshot at failure: $shot"
    fi
    [ -n "$E2E_LAST_SHOT" ] && echo "  last screenshot before it: $E2E_LAST_SHOT"
    echo "  visible windows: $(e2e_visible_titles)"
    local log
    for log in "$E2E_WORK"/program-*.log; do
      [ -s "$log" ] && { echo "  output of $(basename "$log"):"; sed 's/^/    /' "$log" | tail -n 20; }
    done
  } >&2
  exit 1
}

e2e_visible_titles() {
  local id out=""
  for id in $(xdotool search --onlyvisible --name '.' 2>/dev/null); do
    out+="\"$(xdotool getwindowname "$id" 2>/dev/null)\" "
  done
  printf '%s' "${out:-none}"
}

# e2e_shot LABEL: keeps a screenshot of the whole screen as an artefact, at SHOT.
e2e_shot() {
  E2E_STEP=$((E2E_STEP + 1))
  SHOT=$(printf '%s/%s-%02d-%s.png' "$E2E_ARTEFACTS" "$E2E_NAME" "$E2E_STEP" "$1")
  import -window root "$SHOT" || e2e_fail "screenshot $SHOT could not be taken"
  E2E_LAST_SHOT=$SHOT
}

# e2e_start CWD [ARG...]: starts the program in CWD; sets E2E_PID to its process id.
e2e_start() {
  local cwd=$1
  shift
  local log="$E2E_WORK/program-${#E2E_PIDS[@]}.log"
  (cd "$cwd" && exec "$E2E_PROGRAM" "$@") >"$log" 2>&1 &
  E2E_PID=$!
  E2E_PIDS+=("$E2E_PID")
  e2e_log "started program as process $E2E_PID in $cwd with ${#} argument(s)"
}

# Prints the ids of the visible windows of process PID whose title is exactly TITLE (xdotool
# reports finding none as a failure; here it is an empty answer).
e2e_windows() {
  local title=$1 pid=$2
  xdotool search --all --onlyvisible --pid "$pid" --name "^${title}\$" 2>/dev/null || true
}

# While E2E_NEVER_TITLE is set, every wait below also checks at each look that the process
# E2E_NEVER_PID shows no window with that title.
E2E_NEVER_TITLE=""
E2E_NEVER_PID=""
e2e_check_never() {
  [ -n "$E2E_NEVER_TITLE" ] || return 0
  local ids
  ids=$(e2e_windows "$E2E_NEVER_TITLE" "$E2E_NEVER_PID")
  [ -z "$ids" ] || e2e_fail "process $E2E_NEVER_PID showed a window \"$E2E_NEVER_TITLE\"" \
    "no such window at any time" "window $ids"
}

# e2e_wait_window TITLE PID: waits until PID shows exactly one window with that title; sets WIN.
e2e_wait_window() {
  local title=$1 pid=$2 i ids=""
  local n=$(awk -v t="$E2E_TIMEOUT" -v p="$E2E_POLL" 'BEGIN { print int(t / p) }')
  for ((i = 0; i < n; i++)); do
    e2e_check_never
    ids=$(e2e_windows "$title" "$pid")
    [ -n "$ids" ] && break
    e2e_alive "$pid" || e2e_fail "window \"$title\" of process $pid never appeared" \
      "a window titled \"$title\"" "the process ended with status $(e2e_status "$pid")"
    sleep "$E2E_POLL"
  done
  [ -n "$ids" ] || e2e_fail "window \"$title\" of process $pid did not appear within ${E2E_TIMEOUT}s" \
    "a window titled \"$title\"" "windows: $(e2e_visible_titles)"
  [ "$(wc -w <<<"$ids")" -eq 1 ] || e2e_fail "more than one window \"$title\" of process $pid" \
    "one window" "$(wc -w <<<"$ids") windows"
  WIN=$ids
  e2e_wait_focus "$WIN" "the new window \"$title\""
}

# e2e_wait_focus WINDOW WHAT: waits until the window has the keyboard focus.
e2e_wait_focus() {
  local i n=$(awk -v t="$E2E_TIMEOUT" -v p="$E2E_POLL" 'BEGIN { print int(t / p) }')
  for ((i = 0; i < n; i++)); do
    [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && return 0
    sleep "$E2E_POLL"
  done
  e2e_fail "the keyboard focus of $2" "window $1" "window $(xdotool getwindowfocus 2>/dev/null)"
}

# e2e_wait_gone WINDOW: waits until the window is no longer visible.
e2e_wait_gone() {
  local id=$1 what=$2 i
  local n=$(awk -v t="$E2E_TIMEOUT" -v p="$E2E_POLL" 'BEGIN { print int(t / p) }')
  for ((i = 0; i < n; i++)); do
    e2e_check_never
    xwininfo -id "$id" 2>/dev/null | grep -q 'Map State: IsViewable' || return 0
    sleep "$E2E_POLL"
  done
  e2e_fail "$what did not close within ${E2E_TIMEOUT}s" "the window gone" "it is still shown"
}

# e2e_expect_no_window TITLE PID: the process shows no window with that title now.
e2e_expect_no_window() {
  local title=$1 pid=$2 ids
  ids=$(e2e_windows "$title" "$pid")
  [ -z "$ids" ] || e2e_fail "process $pid shows a window \"$title\"" "no such window" "window $ids"
}

# Exit status of a child that has ended (reaped here), or "running".
declare -A E2E_STATUS=()
e2e_status() {
  local pid=$1
  if [ -z "${E2E_STATUS[$pid]:-}" ]; then
    if e2e_alive "$pid"; then
      echo running
      return
    fi
    local s=0
    wait "$pid" 2>/dev/null || s=$?
    E2E_STATUS[$pid]=$s
  fi
  echo "${E2E_STATUS[$pid]}"
}

# e2e_wait_exit PID WHAT: waits until the process ends on its own, with status 0.
e2e_wait_exit() {
  local pid=$1 what=$2 i
  local n=$(awk -v t="$E2E_TIMEOUT" -v p="$E2E_POLL" 'BEGIN { print int(t / p) }')
  for ((i = 0; i < n; i++)); do
    e2e_check_never
    e2e_alive "$pid" || break
    sleep "$E2E_POLL"
  done
  e2e_alive "$pid" && e2e_fail "$what: process $pid did not end within ${E2E_TIMEOUT}s" \
    "the process ended" "it is still running"
  local s
  s=$(e2e_status "$pid")
  # Anything but 0 is a crash, a sanitizer's report or a failure the program did not show.
  [ "$s" -eq 0 ] || e2e_fail "$what: process $pid ended with status $s" "status 0" "status $s"
  e2e_log "$what: process $pid ended with status 0"
}

# e2e_expect_running PID WHAT
e2e_expect_running() {
  e2e_alive "$1" || e2e_fail "$2: process $1 ended" "still running" "ended with status $(e2e_status "$1")"
}

# e2e_geometry WINDOW: loads the geometry of the dialog that the clicks below aim at:
# WIN_ID WIN_X WIN_Y WIN_W WIN_H.
e2e_geometry() {
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  WIN_ID=$1 WIN_X=$X WIN_Y=$Y WIN_W=$WIDTH WIN_H=$HEIGHT
}

# Dialog units to pixels relative to the dialog's client area. The dialog's client area is the
# template's 301 x 200 dialog units, so the scale is read from the window's own size.
e2e_du_x() { awk -v du="$1" -v w="$WIN_W" -v t="$DLG_W_DU" 'BEGIN { printf "%d", du * w / t + 0.5 }'; }
e2e_du_y() { awk -v du="$1" -v h="$WIN_H" -v t="$DLG_H_DU" 'BEGIN { printf "%d", du * h / t + 0.5 }'; }

# e2e_control_center NAME: sets CX CY, the screen point in the middle of a control of the dialog.
e2e_control_center() {
  local x y w h
  read -r x y w h <<<"${CTL[$1]}"
  CX=$((WIN_X + $(e2e_du_x "$x") + $(e2e_du_x "$w") / 2))
  CY=$((WIN_Y + $(e2e_du_y "$y") + $(e2e_du_y "$h") / 2))
}

# e2e_move X Y: moves the pointer and waits until it is there. (xdotool's own --sync waits
# many seconds when the pointer is there already.)
e2e_move() {
  xdotool mousemove "$1" "$2"
  local i x y rest
  for ((i = 0; i < 100; i++)); do
    read -r x y rest <<<"$(xdotool getmouselocation)"
    [ "$x $y" = "x:$1 y:$2" ] && return 0
    sleep "$E2E_POLL"
  done
  e2e_fail "moving the pointer" "at $1,$2" "$x $y"
}

e2e_click_at() {
  e2e_move "$1" "$2"
  xdotool click 1
}

# e2e_click NAME: clicks the middle of a control of the dialog whose geometry is loaded.
e2e_click() {
  e2e_control_center "$1"
  e2e_click_at "$CX" "$CY"
}

# e2e_click_field NAME: clicks into an edit field and waits until the dialog has the keyboard.
# Without a window manager nobody gives the focus back to the dialog when one of its message
# boxes closes; the program takes it itself on the next click, a moment later, and keys typed
# before that would be lost.
e2e_click_field() {
  e2e_click "$1"
  e2e_wait_focus "$WIN_ID" "the dialog after a click on the $1 field"
}

e2e_key() { xdotool key --clearmodifiers "$@"; }

# Puts a marker into the clipboard, so that a copy that copies nothing can be told apart.
E2E_MARK_N=0
e2e_clipboard_mark() {
  E2E_MARK_N=$((E2E_MARK_N + 1))
  E2E_MARK="<nothing copied $E2E_MARK_N>"
  printf '%s' "$E2E_MARK" | xclip -quiet -selection clipboard -i >/dev/null 2>&1 &
  E2E_CLIP_PIDS+=("$!")
  local i
  for ((i = 0; i < 50; i++)); do
    [ "$(timeout 5 xclip -o -selection clipboard 2>/dev/null)" = "$E2E_MARK" ] && return 0
    sleep "$E2E_POLL"
  done
  e2e_fail "the clipboard did not take the marker"
}

# e2e_read_field NAME: sets FIELD to the whole text of an edit field, copied the way a person
# would: click into it, select all, copy. A "#" typed at the end for the copy, and taken away
# again after it, makes an empty field copy something too, so that every copy can be waited for.
e2e_read_field() {
  e2e_clipboard_mark
  e2e_click_field "$1"
  e2e_key End numbersign ctrl+a ctrl+c End BackSpace
  local i text=""
  local n=$(awk -v t="$E2E_TIMEOUT" -v p="$E2E_POLL" 'BEGIN { print int(t / p) }')
  for ((i = 0; i < n; i++)); do
    text=$(timeout 5 xclip -o -selection clipboard 2>/dev/null; printf x)
    text=${text%x}
    [ "$text" != "$E2E_MARK" ] && break
    sleep "$E2E_POLL"
  done
  [ "$text" != "$E2E_MARK" ] || e2e_fail "copying the text of the field $1" "a copy" "nothing copied"
  [ "${text%#}" != "$text" ] || e2e_fail "copying the text of the field $1" "its text and the typed #" "\"$text\""
  FIELD=${text%#}
}

# e2e_type_field NAME TEXT: replaces a field's text by typing it, and reads it back. Typing
# characters that are not on the keyboard makes xdotool remap a spare key for each; a busy
# program can read such a key after the mapping has already changed back, so a field that
# does not read back as typed is typed again, more slowly.
e2e_type_field() {
  local name=$1 text=$2 delay seen=""
  for delay in 40 120 300; do
    e2e_click_field "$name"
    e2e_key ctrl+a BackSpace
    xdotool type --delay "$delay" -- "$text"
    e2e_read_field "$name"
    seen=$FIELD
    [ "$seen" = "$text" ] && return 0
    e2e_log "field $name read back as \"$seen\" after typing \"$text\"; typing again"
  done
  e2e_fail "typing into the field $name" "\"$text\"" "\"$seen\""
}

# e2e_fields: sets FIELDS to the four fields' texts, each followed by "|": server, port, user,
# password.
e2e_fields() {
  local f
  FIELDS=""
  for f in server port user password; do
    e2e_read_field "$f"
    FIELDS+="$FIELD|"
  done
}

# e2e_expect_fields WHAT SERVER PORT USER PASSWORD
e2e_expect_fields() {
  local what=$1
  shift
  local expected seen
  expected=$(printf '%s|' "$@")
  e2e_fields
  seen=$FIELDS
  [ "$seen" = "$expected" ] || e2e_fail "$what: the fields (server|port|user|password|)" "$expected" "$seen"
}

# The store file ----------------------------------------------------------------------------

# e2e_write_store DIR: writes DIR/private_ssh.xml from records on stdin (tab-separated:
# server, port, user, password), in the form the program itself writes.
e2e_write_store() {
  python3 "$E2E_HERE/store_file.py" write "$1/private_ssh.xml"
}

# e2e_store_records DIR: prints the records of DIR/private_ssh.xml, tab-separated.
e2e_store_records() {
  python3 "$E2E_HERE/store_file.py" read "$1/private_ssh.xml"
}

# e2e_wait_store DIR WHAT: waits until the records of DIR/private_ssh.xml are those on stdin.
e2e_wait_store() {
  local dir=$1 what=$2 expected seen="" i
  expected=$(cat)
  local n=$(awk -v t="$E2E_TIMEOUT" -v p="$E2E_POLL" 'BEGIN { print int(t / p) }')
  for ((i = 0; i < n; i++)); do
    if [ -f "$dir/private_ssh.xml" ]; then
      seen=$(e2e_store_records "$dir" 2>&1) || true
      [ "$seen" = "$expected" ] && return 0
    fi
    sleep "$E2E_POLL"
  done
  e2e_fail "$what: private_ssh.xml within ${E2E_TIMEOUT}s" "$(printf '\n%s' "$expected")" \
    "$(printf '\n%s' "${seen:-<no file>}")"
}

# e2e_expect_only_store DIR: the program left no file in DIR but private_ssh.xml.
e2e_expect_only_store() {
  local files
  files=$(ls -A "$1" | tr '\n' ' ')
  [ "$files" = "private_ssh.xml " ] || e2e_fail "files in $1" "private_ssh.xml alone" "$files"
}

# Message boxes ------------------------------------------------------------------------------

# e2e_answer_box WINDOW KEY: answers a message box with a key and waits for it to close.
e2e_answer_box() {
  local id=$1 key=$2
  e2e_wait_focus "$id" "the message box $id"
  e2e_key "$key"
  e2e_wait_gone "$id" "the message box \"$(xdotool getwindowname "$id" 2>/dev/null)\""
}

# e2e_close WINDOW: asks a window to close, as the close button of its title bar does.
e2e_close() {
  python3 "$E2E_HERE/close_window.py" "$1" || e2e_fail "asking window $1 to close"
}

# e2e_box_text WINDOW: sets BOX_TEXT to the text of a message box, taken the way a person
# would: a triple click on the text selects it, Ctrl+C copies it. The text's line is found by
# trying from the top of the box downwards, always above the row of buttons.
e2e_box_text() {
  local id=$1 dy text="" X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$id")"
  for ((dy = 6; dy < HEIGHT - 42; dy += 4)); do
    e2e_clipboard_mark
    e2e_move $((X + WIDTH * 6 / 10)) $((Y + dy))
    xdotool click --repeat 3 --delay 80 1
    e2e_key ctrl+c
    local i
    for ((i = 0; i < 5; i++)); do
      text=$(timeout 5 xclip -o -selection clipboard 2>/dev/null; printf x)
      text=${text%x}
      [ "$text" != "$E2E_MARK" ] && break 2
      sleep "$E2E_POLL"
    done
  done
  [ "$text" != "$E2E_MARK" ] || e2e_fail "no text could be copied from the message box $id"
  BOX_TEXT=$text
}

# e2e_expect_box TITLE PID TEXT LABEL: waits for the box, checks its text, keeps a screenshot;
# sets WIN to the box.
e2e_expect_box() {
  local title=$1 pid=$2 text=$3 label=$4
  e2e_wait_window "$title" "$pid"
  local box=$WIN
  e2e_shot "$label"
  e2e_box_text "$box"
  [ "$BOX_TEXT" = "$text" ] || e2e_fail "the text of the box \"$title\"" "\"$text\"" "\"$BOX_TEXT\""
  WIN=$box
}

# The list's rows -----------------------------------------------------------------------------

# e2e_measure_list LABEL: takes a screenshot and finds the list's rows in it (see
# list_geometry.py for the variables it sets). Needs the dialog's geometry loaded. The first
# measure of a dialog needs its first row unselected (as it is after start-up and after every
# change); later ones keep the top of the rows found then, as the list never scrolls here.
LIST_ROWS_TOP=""
LIST_ROW_HEIGHT=0
e2e_measure_list() {
  e2e_shot "$1"
  local x y w h out
  read -r x y w h <<<"${CTL[list]}"
  local left=$((WIN_X + $(e2e_du_x "$x") - 4)) top=$((WIN_Y + $(e2e_du_y "$y") - 4))
  out=$(python3 "$E2E_HERE/list_geometry.py" "$SHOT" "$left" "$top" \
    $(($(e2e_du_x "$w") + 8)) $(($(e2e_du_y "$h") + 8)) $LIST_ROWS_TOP 2>&1) ||
    e2e_fail "finding the list's rows in $SHOT" "a list with grid lines" "$out"
  eval "$out"
}

# e2e_expect_rows N WHAT: the list shows N rows now, none of them selected (a fresh screenshot).
e2e_expect_rows() {
  local n=$1 what=$2 height=$LIST_ROW_HEIGHT
  e2e_measure_list "$(tr -c 'a-zA-Z0-9\n' - <<<"$what")"
  ((LIST_ROWS == n)) || e2e_fail "$what: rows in the list" "$n" "$LIST_ROWS"
  [ -z "$LIST_SELECTED" ] || e2e_fail "$what: selected rows" "none" "$LIST_SELECTED"
  ((height == 0 || LIST_ROWS == 0 || LIST_ROW_HEIGHT == height)) ||
    e2e_fail "$what: the rows' height changed" "$height" "$LIST_ROW_HEIGHT"
  if ((LIST_ROWS == 0)); then LIST_ROW_HEIGHT=$height; fi
}

# e2e_expect_selected "ROW..." WHAT: these rows are drawn selected now (a fresh screenshot).
e2e_expect_selected() {
  local rows=$1 what=$2
  e2e_measure_list "$(tr -c 'a-zA-Z0-9\n' - <<<"$what")"
  [ "$LIST_SELECTED" = "$rows" ] || e2e_fail "$what: selected rows" "${rows:-none}" "${LIST_SELECTED:-none}"
}

# e2e_click_row N [MODIFIER]: clicks row N (0 the first) in its first column; a row past the
# last one is the empty part of the list below the rows.
e2e_click_row() {
  local y=$((LIST_ROWS_TOP + $1 * LIST_ROW_HEIGHT + LIST_ROW_HEIGHT / 2))
  local x=$((LIST_CLIENT_LEFT + 12))
  if [ -n "${2:-}" ]; then
    e2e_move "$x" "$y"
    xdotool keydown "$2" click 1 keyup "$2"
  else
    e2e_click_at "$x" "$y"
  fi
}

# e2e_click_below_rows: clicks the empty part at the bottom of the list, below the last row.
e2e_click_below_rows() {
  local x y w h
  read -r x y w h <<<"${CTL[list]}"
  e2e_click_at $((LIST_CLIENT_LEFT + 12)) $((WIN_Y + $(e2e_du_y $((y + h))) - 6))
}

# e2e_expect_row N WHAT SERVER PORT USER PASSWORD: a click on row N fills the fields with these.
# The fields are emptied first by a click below the rows, so that the texts seen are the row's.
e2e_expect_row() {
  local n=$1 what=$2
  shift 2
  e2e_click_below_rows
  e2e_expect_fields "$what: after a click below the rows" "" "" "" ""
  e2e_click_row "$n"
  e2e_expect_fields "$what: after a click on row $n" "$@"
}

# What a desktop session gives a program besides an X display, for the real-window tests:
# a headless Wayland compositor in place of Xvfb, and a private accessibility bus through which
# a test drives and reads the windows as a screen reader does (atspi_drive.py). Sourced after
# harness.sh; every server started here is stopped by the harness's cleanup.
#
#   e2e_begin_wayland NAME PROGRAM ARTEFACT_DIR   like e2e_begin, on weston's headless backend
#   e2e_begin_accessibility                       a private session bus with the accessibility bus
#   e2e_at PID COMMAND [ARG...]                   atspi_drive.py; a failure fails the test
#   e2e_expect_quiet WHAT                         the program's processes wrote nothing at all

# The system's Python: pyatspi is a Debian package, not in any other interpreter.
E2E_SYSTEM_PYTHON=/usr/bin/python3

e2e_begin_wayland() {
  E2E_NAME=$1
  E2E_PROGRAM=$2
  E2E_ARTEFACTS=$3
  [ -x "$E2E_PROGRAM" ] || { echo "program not found or not executable: $E2E_PROGRAM" >&2; exit 1; }
  command -v weston >/dev/null ||
    { echo "weston is missing: install the test tools with scripts/deps.sh test" >&2; exit 1; }
  mkdir -p "$E2E_ARTEFACTS"
  E2E_WORK=$(mktemp -d "${TMPDIR:-/tmp}/marrowfeld-e2e.XXXXXX")
  trap e2e_cleanup EXIT
  trap 'exit 130' INT TERM

  # The compositor's socket lives in the test's own runtime directory, which also keeps the
  # program's single-instance guard apart from every other test's.
  mkdir -m 700 "$E2E_WORK/runtime"
  export XDG_RUNTIME_DIR="$E2E_WORK/runtime"
  export XDG_SESSION_ID="e2e-$E2E_NAME-$$"
  export HOME="$E2E_WORK/home"
  mkdir -p "$HOME"
  export LC_ALL=C.UTF-8
  export QT_QPA_PLATFORM=wayland
  # An absolute path: the program finds the compositor even where a test gives one of its
  # processes a runtime directory of its own.
  local socket=wayland-e2e
  export WAYLAND_DISPLAY="$XDG_RUNTIME_DIR/$socket"
  unset QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS DISPLAY
  unset DBUS_SESSION_BUS_ADDRESS SESSION_MANAGER

  weston --no-config --backend=headless-backend.so --socket="$socket" --idle-time=0 \
    --width="$E2E_SCREEN_W" --height="$E2E_SCREEN_H" >"$E2E_WORK/weston.log" 2>&1 &
  E2E_SERVICE_PIDS+=("$!")
  local weston=$! i
  for ((i = 0; i < 200; i++)); do
    [ -S "$WAYLAND_DISPLAY" ] && break
    e2e_alive "$weston" || { cat "$E2E_WORK/weston.log" >&2; e2e_fail_plain "weston ended at start-up"; }
    sleep "$E2E_POLL"
  done
  [ -S "$WAYLAND_DISPLAY" ] || e2e_fail_plain "weston made no socket within 20 s"
  e2e_log "Wayland display $WAYLAND_DISPLAY, session $XDG_SESSION_ID, work directory $E2E_WORK"

  # Without X there is nothing for xdotool to list: a failure names the windows that the
  # accessibility bus knows of instead.
  e2e_visible_titles() {
    timeout 20 "$E2E_SYSTEM_PYTHON" "$E2E_HERE/atspi_drive.py" 0 titles 2>/dev/null ||
      printf 'unknown (no accessibility bus)'
  }
}

e2e_begin_accessibility() {
  local tool
  for tool in dbus-daemon /usr/libexec/at-spi-bus-launcher; do
    command -v "$tool" >/dev/null ||
      { echo "$tool is missing: install the test tools with scripts/deps.sh test" >&2; exit 1; }
  done
  "$E2E_SYSTEM_PYTHON" -c 'import pyatspi' 2>/dev/null ||
    { echo "pyatspi is missing: install the test tools with scripts/deps.sh test" >&2; exit 1; }

  # A session bus of the test's own, and on it the accessibility bus's launcher as a child of
  # the test (rather than started by the bus), so that the cleanup can end it by its id.
  export DBUS_SESSION_BUS_ADDRESS="unix:path=$E2E_WORK/session-bus"
  dbus-daemon --session --nofork --address="$DBUS_SESSION_BUS_ADDRESS" --print-address=1 \
    >"$E2E_WORK/session-bus.address" 2>"$E2E_WORK/session-bus.log" &
  E2E_SERVICE_PIDS+=("$!")
  local bus=$! i
  for ((i = 0; i < 200; i++)); do
    [ -s "$E2E_WORK/session-bus.address" ] && break
    e2e_alive "$bus" || { cat "$E2E_WORK/session-bus.log" >&2; e2e_fail_plain "dbus-daemon ended at start-up"; }
    sleep "$E2E_POLL"
  done
  [ -s "$E2E_WORK/session-bus.address" ] || e2e_fail_plain "dbus-daemon gave no address within 20 s"
  /usr/libexec/at-spi-bus-launcher --launch-immediately --a11y=1 >"$E2E_WORK/a11y-bus.log" 2>&1 &
  # Stopped before the session bus it is on: the cleanup goes through the list in order.
  E2E_SERVICE_PIDS=("$!" "${E2E_SERVICE_PIDS[@]}")
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  unset NO_AT_BRIDGE QT_ACCESSIBILITY
}

# e2e_at PID COMMAND [ARG...]: runs atspi_drive.py; its output is in AT.
e2e_at() {
  local err=$E2E_WORK/atspi.err
  if ! AT=$(E2E_TIMEOUT=$E2E_TIMEOUT "$E2E_SYSTEM_PYTHON" "$E2E_HERE/atspi_drive.py" "$@" 2>"$err"); then
    e2e_fail "through the accessibility bus: ${*:2}" "" "$(cat "$err")"
  fi
}

# e2e_expect_quiet WHAT: no process of the program wrote anything, on either stream: no warning
# from Qt or its platform plugin, no sanitizer report.
e2e_expect_quiet() {
  local log
  for log in "$E2E_WORK"/program-*.log; do
    [ -s "$log" ] || continue
    e2e_fail "$1: $(basename "$log") is not empty" "no output" "$(head -n 20 "$log")"
  done
}

"""What a desktop session gives a program besides an X display: a headless Wayland compositor
in place of Xvfb, and a private accessibility bus through which a test drives and reads the
windows as a screen reader does (atspi_drive.py)."""
import shutil
import subprocess
from pathlib import Path

from session import SCREEN_H, SCREEN_W, Failure, Session
from waiting import TIMEOUT

HERE = Path(__file__).resolve().parent
# The system's Python: pyatspi is a Debian package, not in any other interpreter.
SYSTEM_PYTHON = "/usr/bin/python3"


class WaylandSession(Session):
    """The program on weston's headless backend."""

    def __init__(self, name, program, artefacts):
        super().__init__(name, program, artefacts)
        if not shutil.which("weston"):
            raise Failure("weston is missing: install the test tools with scripts/deps.sh test")

    def begin(self):
        # The compositor's socket lives in the test's own runtime directory; an absolute path,
        # so that the program finds it where a test gives one of its processes a runtime
        # directory of its own.
        socket = "wayland-e2e"
        self.env.update(QT_QPA_PLATFORM="wayland", WAYLAND_DISPLAY=str(self.runtime / socket))
        weston = self.service(["weston", "--no-config", "--backend=headless-backend.so", f"--socket={socket}",
                               "--idle-time=0", f"--width={SCREEN_W}", f"--height={SCREEN_H}"], "weston.log")

        def look():
            if (self.runtime / socket).is_socket():
                return True
            if weston.poll() is not None:
                raise Failure("weston ended at start-up", seen=(self.work / "weston.log").read_text())
            return None
        self.wait("weston's socket", look)
        self.log(f"Wayland display {self.env['WAYLAND_DISPLAY']}, work directory {self.work}")

    def has_window(self, title, program):
        return f"\"{title}\"" in self.at_titles(program.pid)

    def visible_titles(self):
        # Without X there is nothing for xdotool to list: the windows the bus knows of.
        return self.at_titles(0)

    def at_titles(self, pid):
        try:
            done = subprocess.run([SYSTEM_PYTHON, str(HERE / "atspi_drive.py"), str(pid), "titles"], env=self.env,
                                  capture_output=True, timeout=20, check=False)
        except subprocess.TimeoutExpired:
            return "unknown (the accessibility bus did not answer)"
        return done.stdout.decode().strip() if done.returncode == 0 else "unknown (no accessibility bus)"


def begin_accessibility(session):
    """A session bus of the test's own, and on it the accessibility bus's launcher as a child of
    the test (rather than started by the bus), so that the end of the test stops it by its id."""
    for tool in ("dbus-daemon", "/usr/libexec/at-spi-bus-launcher"):
        if not shutil.which(tool):
            raise Failure(f"{tool} is missing: install the test tools with scripts/deps.sh test")
    if subprocess.run([SYSTEM_PYTHON, "-c", "import pyatspi"], capture_output=True, check=False).returncode != 0:
        raise Failure("pyatspi is missing: install the test tools with scripts/deps.sh test")
    address = f"unix:path={session.work / 'session-bus'}"
    session.env["DBUS_SESSION_BUS_ADDRESS"] = address
    address_file = session.work / "session-bus.address"
    with open(address_file, "wb") as out:
        bus = session.service(["dbus-daemon", "--session", "--nofork", f"--address={address}", "--print-address=1"],
                              "session-bus.log", stdout=out)

    def look():
        if address_file.read_text().strip():
            return True
        if bus.poll() is not None:
            raise Failure("dbus-daemon ended at start-up", seen=(session.work / "session-bus.log").read_text())
        return None
    session.wait("dbus-daemon's address", look)
    # Started after the bus, so stopped before it.
    session.service(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately", "--a11y=1"], "a11y-bus.log")
    session.env["QT_LINUX_ACCESSIBILITY_ALWAYS_ON"] = "1"
    session.env.pop("NO_AT_BRIDGE", None)
    session.env.pop("QT_ACCESSIBILITY", None)


def at(session, program, command, *args, lines=None):
    """Runs atspi_drive.py on the program's process; its output without the last newline. lines:
    what the command reads on its standard input."""
    stdin = ("\n".join(lines) + "\n").encode() if lines is not None else b""
    env = dict(session.env, E2E_TIMEOUT=f"{TIMEOUT:g}")
    done = subprocess.run([SYSTEM_PYTHON, str(HERE / "atspi_drive.py"), str(program.pid), command, *args], env=env,
                          input=stdin, capture_output=True, timeout=TIMEOUT * 3, check=False)
    if done.returncode != 0:
        raise Failure(f"through the accessibility bus: {command} {' '.join(args)}", seen=done.stderr.decode(errors="replace"))
    return done.stdout.decode().removesuffix("\n")

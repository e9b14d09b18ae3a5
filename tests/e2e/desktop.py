"""What a desktop session gives a program besides an X display: a headless Wayland compositor
in place of Xvfb, and a private accessibility bus through which a test drives and reads the
windows as a screen reader does (atspi_drive.py)."""
import json
import os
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


class SwaySession(WaylandSession):
    """The program on sway's headless backend: a compositor that offers xdg_activation_v1 and,
    told so, gives the focus to a window activated with a valid token. Sway refuses to run as
    root; it runs as nobody, in a runtime directory of nobody's, and the program, as root,
    connects to its socket there."""

    NOBODY = 65534

    def __init__(self, name, program, artefacts, token_tool):
        Session.__init__(self, name, program, artefacts)
        for tool in ("sway", "swaymsg", "setpriv"):
            if not shutil.which(tool):
                raise Failure(f"{tool} is missing: install the test tools with scripts/deps.sh test")
        self.token_tool = token_tool
        self.sway_env = None

    def as_nobody(self, *argv):
        return ["setpriv", f"--reuid={self.NOBODY}", f"--regid={self.NOBODY}", "--clear-groups", "env", *argv]

    def begin(self):
        os.chmod(self.work, 0o711)  # nobody passes through to its own directory below
        home = self.work / "sway"
        home.mkdir(mode=0o700)
        os.chown(home, self.NOBODY, self.NOBODY)
        config = home / "config"
        config.write_text(f"output HEADLESS-1 resolution {SCREEN_W}x{SCREEN_H}\nfocus_on_window_activation focus\n")
        variables = [f"HOME={home}", f"XDG_RUNTIME_DIR={home}", "WLR_BACKENDS=headless", "WLR_LIBINPUT_NO_DEVICES=1",
                     "WLR_RENDERER=pixman"]
        sway = self.service(self.as_nobody(*variables, "sway", "-c", str(config)), "sway.log")

        def look():
            sockets = list(home.glob("sway-ipc.*.sock"))
            if (home / "wayland-1").is_socket() and sockets:
                return sockets[0]
            if sway.poll() is not None:
                raise Failure("sway ended at start-up", seen=(self.work / "sway.log").read_text())
            return None
        ipc = self.wait("sway's sockets", look)
        self.sway_env = [f"XDG_RUNTIME_DIR={home}", f"SWAYSOCK={ipc}"]
        self.env.update(QT_QPA_PLATFORM="wayland", WAYLAND_DISPLAY=str(home / "wayland-1"))
        self.log(f"sway's Wayland display {self.env['WAYLAND_DISPLAY']}, work directory {self.work}")

    def focused(self):
        """The title of the window that has the focus, or None."""
        done = subprocess.run(self.as_nobody(*self.sway_env, "swaymsg", "-r", "-t", "get_tree"), capture_output=True,
                              timeout=20, check=False)
        if done.returncode != 0:
            raise Failure("swaymsg get_tree failed", seen=done.stderr.decode(errors="replace"))
        nodes = [json.loads(done.stdout)]
        for _ in range(10000):
            if not nodes:
                return None
            node = nodes.pop()
            if node.get("focused") and node.get("type") in ("con", "floating_con"):
                return node.get("name")
            nodes += node.get("nodes", []) + node.get("floating_nodes", [])
        return None

    def activation_token(self):
        """A token from the compositor, as a launcher gets one for the program it starts."""
        done = subprocess.run([self.token_tool], env=self.env, capture_output=True, timeout=20, check=False)
        if done.returncode != 0:
            raise Failure("no activation token from the compositor", seen=done.stderr.decode(errors="replace"))
        return done.stdout.decode().strip()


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

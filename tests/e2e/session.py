"""What every real-window test stands on: its own work directory and runtime directory, the
program's processes it starts, and the servers and helpers it runs beside them. Each ends with
the test: the program's processes are expected to have ended by then; whatever still runs is
stopped and reaped, and a program still running is reported as a failure."""
import os
import shutil
import signal
import subprocess
import tempfile
from pathlib import Path

from waiting import Failure, wait_until

DIALOG = "SSH帐号管理"
SCREEN_W, SCREEN_H = 1280, 1024
# Variables of the caller's desktop that would change how Qt looks or where it connects.
FOREIGN = ["QT_QPA_PLATFORMTHEME", "QT_STYLE_OVERRIDE", "QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS",
           "WAYLAND_DISPLAY", "DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "SESSION_MANAGER"]


class UnwantedWindow(Failure):
    """A window that the test said must never show did show."""


class Program:
    """One process of the program, its output kept in a log file of its own."""

    def __init__(self, popen, log):
        self.popen = popen
        self.pid = popen.pid
        self.log = log

    def alive(self):
        return self.popen.poll() is None

    @property
    def status(self):
        """The exit status once it has ended (minus the signal's number when killed by one)."""
        return self.popen.poll()

    def output(self):
        return self.log.read_text(errors="replace")


def waiting_in(pid):
    """Where a process that should have shown something waits: its kernel function and system
    call, for each of its threads."""
    seen = []
    for task in sorted(Path(f"/proc/{pid}/task").glob("*")):
        try:
            wchan = (task / "wchan").read_text().strip() or "-"
            syscall = (task / "syscall").read_text().split()[0]
            name = (task / "comm").read_text().strip()
        except OSError as error:
            seen.append(f"{task.name}: {error.strerror}")
            continue
        seen.append(f"{task.name} ({name}): {wchan}, system call {syscall}")
    return "; ".join(seen) or "no threads"


def reap(popen, limit=5):
    """Stops a child: asks it to end, then kills it when it has not ended in time."""
    if popen.poll() is None:
        popen.send_signal(signal.SIGTERM)
    try:
        popen.wait(timeout=limit)
    except subprocess.TimeoutExpired:
        popen.kill()
        popen.wait(timeout=limit)


class Session:
    """A test's own environment; subclasses add the display."""

    def __init__(self, name, program, artefacts):
        self.name = name
        self.program = Path(program).absolute()
        if not os.access(self.program, os.X_OK):
            raise Failure(f"program not found or not executable: {program}")
        self.artefacts = Path(artefacts)
        self.artefacts.mkdir(parents=True, exist_ok=True)
        for old in self.artefacts.glob(f"{name}-*.png"):
            old.unlink()
        # A short path: the guard's and the compositor's sockets live below it.
        self.work = Path(tempfile.mkdtemp(prefix="marrowfeld-e2e."))
        self.programs = []
        self.helpers = []   # processes that serve one step, such as a clipboard owner
        self.services = []  # servers the display and the desktop need; stopped last, newest first
        self.never = None   # (title, program): a window no wait may ever see
        self.mounts = []    # file systems mounted below the work directory, taken down at the end
        # The runtime directory keeps this test's single-instance guard apart from every
        # other's; the session id is only what a login would set, and chooses no guard.
        self.runtime = self.runtime_dir("runtime")
        self.env = {k: v for k, v in os.environ.items() if k not in FOREIGN}
        # A home of the test's own: the window's size and sort the program keeps are the test's.
        self.env.update(XDG_RUNTIME_DIR=str(self.runtime), XDG_SESSION_ID=f"e2e-{name}-{os.getpid()}",
                        HOME=str(self.work / "home"), XDG_CONFIG_HOME=str(self.work / "home" / ".config"),
                        LC_ALL="C.UTF-8")
        (self.work / "home").mkdir()

    def log(self, text):
        print(f"[{self.name}] {text}", flush=True)

    def runtime_dir(self, name):
        """A fresh runtime directory (0700): a single-instance guard of its own."""
        path = self.work / name
        path.mkdir(mode=0o700)
        return path

    def directory(self, name="accounts"):
        path = self.work / name
        path.mkdir(parents=True)
        return path

    def small_disk(self, path, size):
        """Mounts a tmpfs of size (e.g. "64k") over the directory path (root only); it is taken
        down at the end."""
        self._mount(["-t", "tmpfs", "-o", f"size={size},mode=0700", "tmpfs", str(path)], f"mounting a {size} tmpfs")
        self.mounts.append(path)

    def resize_disk(self, path, size):
        """Gives the tmpfs at path a new size, keeping what it holds."""
        self._mount(["-o", f"remount,size={size}", str(path)], f"resizing the tmpfs to {size}")

    def _mount(self, args, what):
        done = subprocess.run(["mount", *args], capture_output=True, text=True, check=False)
        if done.returncode != 0:
            raise Failure(f"{what} (needs root)", seen=done.stderr)

    # Processes ---------------------------------------------------------------------------

    def start(self, cwd, *args, env=None, program=None, preexec=None):
        """Starts the program in cwd with the arguments; env: variables to change (None
        unsets one)."""
        environment = dict(self.env)
        for key, value in (env or {}).items():
            if value is None:
                environment.pop(key, None)
            else:
                environment[key] = value
        log = self.work / f"program-{len(self.programs)}.log"
        with open(log, "wb") as out:
            popen = subprocess.Popen([str(program or self.program), *map(str, args)], cwd=cwd, env=environment,
                                     stdin=subprocess.DEVNULL, stdout=out, stderr=subprocess.STDOUT,
                                     preexec_fn=preexec)
        started = Program(popen, log)
        self.programs.append(started)
        self.log(f"started the program as process {started.pid} in {cwd} with {len(args)} argument(s)")
        return started

    def service(self, argv, log_name, **kwargs):
        """Starts a server the test needs; stopped at the end, after the program."""
        with open(self.work / log_name, "wb") as out:
            popen = subprocess.Popen(argv, env=self.env, stdin=subprocess.DEVNULL, stdout=kwargs.pop("stdout", out),
                                     stderr=out, **kwargs)
        self.services.append(popen)
        return popen

    def wait(self, what, look, expected=None, seen=None, **bounds):
        """wait_until, checking at every look that the window set by never() has not shown."""
        def checked():
            if self.never:
                title, program = self.never
                if self.has_window(title, program):
                    raise UnwantedWindow(f"process {program.pid} showed a window \"{title}\"",
                                         "no such window at any time")
            return look()
        return wait_until(what, checked, expected, seen, **bounds)

    def wait_exit(self, program, what):
        """Waits until the process ends on its own, with status 0: anything else is a crash, a
        sanitizer's report or a failure the program did not show."""
        self.wait(f"{what}: process {program.pid} to end", lambda: True if not program.alive() else None,
                  "the process ended", lambda: "it is still running")
        if program.status != 0:
            raise Failure(f"{what}: process {program.pid} ended with status {program.status}", "status 0",
                          f"status {program.status}")
        self.log(f"{what}: process {program.pid} ended with status 0")

    def expect_running(self, program, what):
        if not program.alive():
            raise Failure(f"{what}: process {program.pid} ended", "still running", f"ended with status {program.status}")

    def expect_quiet(self, what):
        """No process of the program wrote anything, on either stream: no warning from Qt or its
        platform plugin, no sanitizer report."""
        for program in self.programs:
            if program.output():
                raise Failure(f"{what}: {program.log.name} is not empty", "no output", program.output()[:2000])

    # What a failure shows, and the end ------------------------------------------------------

    def begin(self):
        """Starts the display."""
        raise NotImplementedError

    def screenshot(self, path):
        """Keeps the screen at path, where the display allows it; whether it did."""
        return False

    def has_window(self, title, program):
        raise NotImplementedError

    def visible_titles(self):
        raise NotImplementedError

    def report_failure(self):
        """Printed when the test failed: the screen, the windows shown, the program's output."""
        lines = [f"visible windows: {self.visible_titles()}"]
        for program in self.programs:
            text = program.output()
            if text:
                tail = text.splitlines()[-20:]
                lines.append(f"output of {program.log.name} (process {program.pid}):")
                lines += ["    " + line for line in tail]
            if program.alive():
                lines.append(f"process {program.pid}, still running, waits in: {waiting_in(program.pid)}")
        return lines

    def finish(self):
        """Stops whatever still runs; returns the program's processes that still ran."""
        still = [p for p in self.programs if p.alive()]
        for program in still:
            self.log(f"stopping the program's process {program.pid}, still running at the end")
        for popen in [p.popen for p in self.programs] + self.helpers:
            reap(popen)
        for popen in reversed(self.services):
            reap(popen)
        for mount in self.mounts:
            if subprocess.run(["umount", "-l", str(mount)], check=False).returncode != 0:
                self.log(f"umount {mount} failed")
        shutil.rmtree(self.work, onerror=lambda _f, path, error: self.log(f"could not remove {path}: {error[1]}"))
        return still


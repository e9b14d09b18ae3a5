"""A second launch brings the running window forward, under a window manager (openbox) as on a
desktop: the dialog covered by another program's window, or minimised, is active and on top
again once the second launch's box "已经有一个实例在运行" has been answered and that launch has
ended, whichever directory the second launch names. The first dialog keeps what was typed into
it, and no file is written. An instance killed with SIGKILL leaves its socket behind; the next
one starts all the same, and its second launch brings it forward too.

Another local user (nobody) can neither reach the socket in the runtime directory, nor, where
the socket is an abstract name that anyone may connect to, make the window come forward; and a
second launch that finds the abstract name held by that user sends it nothing."""
import os
import re
import signal
import subprocess
from pathlib import Path

from session import DIALOG
from store import NAME, read_store, write_store
from waiting import Failure

RUNNING = "已经有一个实例在运行"
TYPED = ("10.9.8.7", "2222", "alice", "pw")


def second_launch(x11, cwd, label, *args, env=None):
    """A launch in the same session: its box only, answered with Enter; it then ends."""
    other = x11.start(cwd, *args, env=env)
    box = x11.expect_box("Error", other, RUNNING, label)
    x11.expect_no_window(DIALOG, other)
    x11.answer_box(box, "Return")
    x11.wait_exit(other, f"the launch of {label}, after its box")


def expect_forward(x11, window, place, what):
    """The dialog is shown at place, where it was, the window manager says it is the active
    window, and it is on top of the others. (Openbox animates a window back from the task bar:
    its place is waited for too.)"""
    def look():
        return True if (x11.viewable(window) and x11.active_window() == window and x11.on_top() == window
                        and x11.geometry(window) == place) else None
    x11.wait(f"{what}: the dialog {window} shown where it was, active and on top", look, f"shown at {place}, active and on top",
             lambda: f"shown {x11.viewable(window)} at {x11.geometry(window)}, active {x11.active_window()}, "
                     f"on top {x11.on_top()}, states {x11.window_states(window).strip()}")
    x11.shot(what.replace(" ", "-"))


def covered(x11, window, label):
    """Another program's window over the dialog, which loses the focus to it; its id."""
    cover = x11.cover(label)
    if x11.active_window() == window or x11.on_top() == window:
        raise Failure(f"{label}: the dialog is still in front", "the covering window in front",
                      f"active {x11.active_window()}, on top {x11.on_top()}")
    return cover


def test_come_forward(x11_managed):
    x11 = x11_managed
    accounts = x11.directory()
    before = write_store(accounts, [("10.0.0.1", "22", "root", "toor")]).read_bytes()
    elsewhere = x11.directory("elsewhere")

    first = x11.start(accounts, accounts)
    window = x11.wait_window(DIALOG, first)
    dialog = x11.dialog(window)
    for field, text in zip(("server", "port", "user", "password"), TYPED):
        dialog.type_field(field, text)

    # Behind another program's window.
    covered(x11, window, "cover-one")
    second_launch(x11, accounts, "covered", accounts)
    expect_forward(x11, window, dialog.g, "after a second launch")

    # Minimised, and a second launch that names another directory.
    covered(x11, window, "cover-two")
    x11.minimize(window)
    second_launch(x11, accounts, "minimised", elsewhere)
    expect_forward(x11, window, dialog.g, "after a launch naming another directory")

    # The first instance goes on as it was.
    x11.expect_running(first, "the first instance after the second launches")
    dialog.expect_fields("the first dialog's fields after the second launches", *TYPED)
    if (accounts / NAME).read_bytes() != before:
        raise Failure("private_ssh.xml changed", "the bytes it had at the start", read_store(accounts))
    if list(elsewhere.iterdir()):
        raise Failure("the other directory was touched", "nothing in it", [p.name for p in elsewhere.iterdir()])

    # Killed: its socket stays in the runtime directory, and stops no one.
    first.popen.send_signal(signal.SIGKILL)
    first.popen.wait(timeout=10)
    left = list(x11.runtime.glob("*.socket"))
    if not left:
        raise Failure("the socket of the killed instance", "left in the runtime directory",
                      [p.name for p in x11.runtime.iterdir()])
    x11.wait_gone(window, "the killed instance's dialog")
    next_one = x11.start(accounts, accounts)
    window = x11.wait_window(DIALOG, next_one)
    place = x11.geometry(window)
    x11.expect_no_window("Error", next_one)
    covered(x11, window, "cover-three")
    second_launch(x11, accounts, "after-a-kill", accounts)
    expect_forward(x11, window, place, "after a kill and a new start")

    x11.close(window)
    x11.wait_exit(next_one, "the instance started after the kill, after its close button")
    x11.expect_quiet("every launch")


HERE = Path(__file__).resolve().parent
NOBODY = 65534


def stranger(x11, label, *args):
    """stranger.py as nobody; its process and the file its output goes to."""
    out = x11.work / f"stranger-{label}.out"
    with open(out, "wb") as log:
        popen = subprocess.Popen(["setpriv", f"--reuid={NOBODY}", f"--regid={NOBODY}", "--clear-groups", "/usr/bin/python3",
                                  str(HERE / "stranger.py"), *args], stdin=subprocess.PIPE, stdout=log, stderr=subprocess.STDOUT)
    x11.helpers.append(popen)
    return popen, out


def stranger_says(x11, out, what, pattern):
    """Waits for the stranger's output to match pattern; the output."""
    return x11.wait(what, lambda: text if re.search(pattern, text := out.read_text()) else None, pattern,
                    lambda: out.read_text())


def program_says(x11, program, what, text):
    x11.wait(what, lambda: True if text in program.output() else None, text, program.output)


def abstract_socket_of(x11, program):
    """The abstract name the program listens at for later launches, as the kernel lists it."""
    inodes = {os.readlink(f"/proc/{program.pid}/fd/{fd}") for fd in os.listdir(f"/proc/{program.pid}/fd")}
    for line in Path("/proc/net/unix").read_text().splitlines()[1:]:
        fields = line.split()
        if len(fields) == 8 and fields[7].startswith("@") and fields[7].endswith(".socket") and f"socket:[{fields[6]}]" in inodes:
            return fields[7]
    raise Failure(f"the abstract socket of process {program.pid}", "a name ending in .socket", Path("/proc/net/unix").read_text()[:2000])


def test_other_user(x11_managed):
    x11 = x11_managed
    accounts = x11.directory()
    write_store(accounts, [("10.0.0.1", "22", "root", "toor")])

    # The socket lives in the runtime directory, which only its user can enter.
    first = x11.start(accounts, accounts)
    window = x11.wait_window(DIALOG, first)
    sockets = list(x11.runtime.glob("*.socket"))
    if len(sockets) != 1:
        raise Failure("the socket in the runtime directory", "one", [p.name for p in x11.runtime.iterdir()])
    caller, out = stranger(x11, "at-file", "call", str(sockets[0]))
    stranger_says(x11, out, "nobody calling the socket file", "^cannot connect: Permission denied")
    x11.close(window)
    x11.wait_exit(first, "the first instance, after its close button")
    if Path(f"/run/user/{os.getuid()}").is_dir():
        return  # no way to an abstract name here: the program uses that directory instead

    # Without a runtime directory, the socket is an abstract name: nobody reaches it, and is
    # refused before anything is read.
    abstract = {"XDG_RUNTIME_DIR": None}
    first = x11.start(accounts, accounts, env=abstract)
    window = x11.wait_window(DIALOG, first)
    place = x11.geometry(window)
    name = abstract_socket_of(x11, first)
    cover = covered(x11, window, "cover-stranger")
    caller, out = stranger(x11, "at-name", "call", name)
    stranger_says(x11, out, "nobody calling the abstract name", "^sent")
    program_says(x11, first, "the first instance about nobody's call", f"refused a caller of user id {NOBODY}")
    if x11.active_window() != cover or x11.on_top() != cover:
        raise Failure("after nobody's call", f"the covering window {cover} active and on top",
                      f"active {x11.active_window()}, on top {x11.on_top()}")
    # The same name does bring it forward for this user.
    second_launch(x11, accounts, "abstract", accounts, env=abstract)
    expect_forward(x11, window, place, "after a second launch through the abstract name")
    x11.close(window)
    x11.wait_exit(first, "the first instance at the abstract name, after its close button")

    # Nobody holds that name first: the program runs without it, and a second launch sends
    # nobody's listener nothing.
    squatter, held = stranger(x11, "listener", "listen", name[1:])
    stranger_says(x11, held, "nobody listening at the abstract name", "^ready")
    first = x11.start(accounts, accounts, env=abstract)
    window = x11.wait_window(DIALOG, first)
    program_says(x11, first, "the first instance about the name held", f"later launches cannot reach this one: listening at {name[1:]}")
    second_launch(x11, accounts, "squatted", accounts, env=abstract)
    program_says(x11, x11.programs[-1], "the second launch about the name held",
                 f"the running instance was not asked to come forward: {name} is held by user id {NOBODY}")
    stranger_says(x11, held, "what nobody's listener was sent", "^ready\nreceived 0 bytes\n")
    x11.close(window)
    x11.wait_exit(first, "the first instance beside nobody's listener, after its close button")
    squatter.stdin.close()

"""Two instances on one directory, each in a logon session of its own, so each with its own guard,
and with the user's one runtime directory, where their saves take turns.

One after the other: B adds an account and ends; A, which read the file before, presses Add.
A writes nothing over B's account: it reads the file again, shows the warning and then lists
B's account, and the fields keep what was typed; Add pressed again saves A's account after B's.

At the same time: A's save is held up in its fsync for three seconds (strace delays the call)
while B presses Add. B waits a moment for A's save, writes nothing and says that another copy
is saving; once A's save has landed, B's Add finds A's account in the file: the same warning,
A's account listed; pressed again, B saves its own after A's. A's account was lost before, with
no word in either window."""
import os
import subprocess

from session import DIALOG
from store import expect_only_store, wait_store, write_store
from waiting import Failure

ROOT = ("10.0.0.1", "22", "root", "toor")
BOB = ("10.0.0.2", "22", "bob", "pw-b")
CAROL = ("10.0.0.3", "22", "carol", "pw-a")


RELOADED = "帐号文件 private_ssh.xml 已被其他程序修改，列表已重新读取。\n"
BUSY = "无法保存帐号文件 private_ssh.xml：本程序的另一个副本正在保存它，等待片刻后仍未完成。\n"


def own(x11, name):
    """A session id of the instance's own; the session that counts is the kernel's, below."""
    return {"XDG_SESSION_ID": f"{x11.env['XDG_SESSION_ID']}-{name}"}


def new_logon_session():
    """Run in the instance's process before it starts: a process of root that sets its login
    user gets an audit session of its own, as a new login would, so that the two instances'
    guards differ while they share the user's runtime directory."""
    with open("/proc/self/loginuid", "w") as loginuid:
        loginuid.write(str(os.getuid()))


def start(x11, accounts, name):
    return x11.start(accounts, accounts, env=own(x11, name), preexec=new_logon_session)


def read_again_then_saved(x11, program, dialog, accounts, stored, typed, label):
    """An Add that found the file saved elsewhere: the warning, nothing written, the list as the
    file holds it and the fields as typed; pressed again, Add saves the typed account after the
    stored ones."""
    box = x11.expect_box("警告", program, RELOADED, label)
    x11.answer_box(box, "Return")
    x11.expect_running(program, "after the warning")
    wait_store(accounts, stored, "the first Add, which must not write")
    dialog.expect_rows(len(stored), "after the warning")
    dialog.expect_fields("the fields after the warning", *typed)
    dialog.click("add")
    wait_store(accounts, stored + [typed], "the second Add")
    dialog.expect_rows(len(stored) + 1, "after the second Add", selected=[len(stored)])


def test_two_instances(x11):
    accounts = x11.directory()
    write_store(accounts, [ROOT])

    a = start(x11, accounts, "a")
    window_a = x11.wait_window(DIALOG, a)

    b = start(x11, accounts, "b")
    dialog_b = x11.dialog(x11.wait_window(DIALOG, b))
    x11.expect_no_window("Error", b)
    for field, text in zip(("server", "user", "password"), (BOB[0], BOB[2], BOB[3])):
        dialog_b.type_field(field, text)
    dialog_b.click("add")
    wait_store(accounts, [ROOT, BOB], "B's Add")
    x11.key("Escape")
    x11.wait_exit(b, "instance B after Esc")

    # A, loaded before B's Add, adds its own account: nothing is written, the list is read again.
    x11.xdotool("windowactivate", window_a, check=False)
    dialog = x11.dialog(window_a)
    dialog.click_field("server")
    dialog.expect_rows(1, "A as it was loaded")
    for field, text in zip(("server", "user", "password"), (CAROL[0], CAROL[2], CAROL[3])):
        dialog.type_field(field, text)
    dialog.click("add")
    read_again_then_saved(x11, a, dialog, accounts, [ROOT, BOB], CAROL, "reloaded-warning")
    dialog.expect_row(1, "B's account in A", *BOB)
    dialog.expect_row(2, "A's account", *CAROL)
    x11.shot("three-accounts")

    x11.key("Escape")
    x11.wait_exit(a, "instance A after Esc")
    expect_only_store(accounts)


def save_lock(x11, accounts):
    """The file in the runtime directory that the user's instances lock around a save in accounts."""
    st = os.stat(accounts)
    return x11.runtime / f"marrowfeld-save@{st.st_dev}:{st.st_ino}"


def flock_held(pid, path):
    """Whether process pid holds an flock on the file at path (/proc/locks)."""
    st = os.stat(path)
    where = f"{os.major(st.st_dev):02x}:{os.minor(st.st_dev):02x}:{st.st_ino}"
    with open("/proc/locks") as locks:
        return any(f[1] == "FLOCK" and f[4] == str(pid) and f[5] == where for f in (line.split() for line in locks))


def traced(pid):
    with open(f"/proc/{pid}/status") as status:
        return any(line.startswith("TracerPid:") and line.split()[1] != "0" for line in status)


def test_a_save_held_up_in_another_instance(x11):
    accounts = x11.directory()
    write_store(accounts, [ROOT])
    a = start(x11, accounts, "a")
    window_a = x11.wait_window(DIALOG, a)
    b = start(x11, accounts, "b")
    window_b = x11.wait_window(DIALOG, b)
    # Side by side: no window manager places them, and both open in the middle of the screen.
    x11.xdotool("windowmove", window_a, 10, 10)
    x11.xdotool("windowmove", window_b, 640, 400)
    dialog_a, dialog_b = x11.dialog(window_a), x11.dialog(window_b)
    for field, text in zip(("server", "user", "password"), (BOB[0], BOB[2], BOB[3])):
        dialog_b.type_field(field, text)
    for field, text in zip(("server", "user", "password"), (CAROL[0], CAROL[2], CAROL[3])):
        dialog_a.type_field(field, text)

    # A's first fsync (its save's) waits three seconds; root may trace A although A keeps
    # processes of its own user out.
    tracer = subprocess.Popen(["strace", "-qq", "-o", "/dev/null", "-p", str(a.pid), "-e", "trace=fsync",
                               "-e", "inject=fsync:delay_enter=3000000:when=1"], env=x11.env,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    x11.helpers.append(tracer)
    x11.wait("strace attached to A", lambda: True if traced(a.pid) else None)
    dialog_a.click("add")
    x11.wait("A's save holding the save lock",
             lambda: True if save_lock(x11, accounts).exists() and flock_held(a.pid, save_lock(x11, accounts)) else None)

    # B's Add while A's save is on its way: B waits a moment, writes nothing and says why.
    dialog_b.click("add")
    box = x11.expect_box("错误", b, BUSY, "held-up-busy-error")
    x11.answer_box(box, "Return")
    dialog_b.expect_fields("B's fields after the error", *BOB)
    # Once A's has landed, B's Add reads the file instead of saving over it.
    wait_store(accounts, [ROOT, CAROL], "A's Add, held up")
    dialog_b.click("add")
    read_again_then_saved(x11, b, dialog_b, accounts, [ROOT, CAROL], BOB, "held-up-reloaded-warning")
    dialog_b.expect_row(1, "A's account in B", *CAROL)
    for title in ("警告", "错误"):
        x11.expect_no_window(title, a)
    if tracer.poll() is not None:
        raise Failure("strace on A", "still attached", f"ended with status {tracer.returncode}")
    # Let A go before it ends: a traced process cannot run its own leak check (sanitizer build).
    tracer.terminate()
    x11.wait("strace to let A go", lambda: True if not traced(a.pid) else None)

    for program, window in ((a, window_a), (b, window_b)):
        x11.close(window)
        x11.wait_exit(program, f"process {program.pid} after its window was closed")
    expect_only_store(accounts)

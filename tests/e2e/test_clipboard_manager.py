"""The clipboard when the window closes, with a clipboard manager running (clipboard_manager.py,
which keeps what a program hands it as it ends): a server copied from the list is handed over
and kept, as it should; a password copied from the list and still on the clipboard is taken off
first, so that nothing of it is handed over, and the clipboard holds no password afterwards.
Before, Qt handed the password to the manager as the program ended, and it stayed there."""
import subprocess
import sys
from pathlib import Path

from session import DIALOG
from store import write_store
from waiting import Failure

RECORD = ("10.0.0.1", "22", "root", "s3cret 密码")


def kept(path):
    return path.read_text().splitlines() if path.exists() else []


def copy_and_close(x11, accounts, column, expected):
    app = x11.start(accounts, accounts)
    window = x11.wait_window(DIALOG, app)
    dialog = x11.dialog(window)
    dialog.expect_rows(1, "one account")
    dialog.copy_cell(column, expected)
    x11.close(window)
    x11.wait_exit(app, f"the program after its window closed with column {column} copied")


def test_clipboard_manager(x11):
    accounts = x11.directory()
    write_store(accounts, [RECORD])
    log = x11.work / "kept"
    manager = subprocess.Popen([sys.executable, str(Path(__file__).with_name("clipboard_manager.py")), str(log), "280"],
                               env=x11.env, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    x11.helpers.append(manager)
    ready = manager.stdout.readline().strip()
    if ready != "ready":
        raise Failure("the clipboard manager", "ready", ready + manager.stdout.read())

    copy_and_close(x11, accounts, 0, RECORD[0])
    x11.wait("the manager keeping the server", lambda: True if kept(log) else None, "one text kept", lambda: kept(log))
    if kept(log) != [repr(RECORD[0])]:
        raise Failure("what the manager kept of the server's copy", [repr(RECORD[0])], kept(log))

    copy_and_close(x11, accounts, 3, RECORD[3])
    if any("s3cret" in line for line in kept(log)):
        raise Failure("what the manager kept after the password's copy", "no password", kept(log))
    if "s3cret" in x11.clipboard():
        raise Failure("the clipboard after the program ended", "no password", repr(x11.clipboard()))

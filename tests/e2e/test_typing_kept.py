"""Nothing typed is thrown away, in a real window: Enter in a field keeps the window and what
the fields hold; a password of 40,000 characters pasted into its field is stored whole; in a
list longer than the window the account added is scrolled into view and selected, so that
删除 next removes it."""
import subprocess

import list_picture
from session import DIALOG
from store import wait_store, write_store
from waiting import Failure

ACCOUNTS = [(f"10.0.1.{i}", "22", f"user{i}", f"pw{i}") for i in range(60)]
PASTED = "".join(chr(ord("a") + i % 26) for i in range(40000))


def own_clipboard(x11, text):
    """Another program's copy of text, as a person's copy elsewhere puts it there."""
    owner = subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard", "-i"], env=x11.env,
                             stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    x11.helpers.append(owner)
    owner.stdin.write(text.encode())
    owner.stdin.close()
    x11.wait("the clipboard holding the text to paste", lambda: True if x11.clipboard() == text else None)


def test_typing_kept(x11):
    accounts = x11.directory()
    write_store(accounts, ACCOUNTS)
    app = x11.start(accounts, accounts)
    dialog = x11.dialog(x11.wait_window(DIALOG, app))
    last = [None]

    def drawn():  # the same rows in two screenshots in a row: the list has been drawn
        p = dialog.measure_list("sixty accounts")
        settled = p.rows if p.rows and p.rows == last[0] else None
        last[0] = p.rows
        return settled
    shown = x11.wait("the rows drawn at the first size", drawn, "the same rows twice", lambda: last[0], poll=0.25)
    if shown >= len(ACCOUNTS):
        raise Failure("rows shown at the first size", f"fewer than {len(ACCOUNTS)}", shown)

    dialog.type_field("server", "10.0.9.9")
    dialog.type_field("user", "typed")
    own_clipboard(x11, PASTED)
    dialog.click_field("password")
    x11.key("ctrl+a", "ctrl+v")
    # Enter in a field, then in another: the window stays, and so does every text.
    x11.key("Return")
    dialog.click_field("server")
    x11.key("Return")
    x11.expect_running(app, "after Enter in the fields")
    typed = ("10.0.9.9", "22", "typed", PASTED)
    dialog.expect_fields("after Enter in the fields", *typed)

    dialog.click("add")
    wait_store(accounts, ACCOUNTS + [typed], "添加 of the pasted password, whole")
    # Scrolled to the end of the list: the last row drawn, the account added, is the one row
    # drawn selected. Down the list's first column, just inside it: the selection's colour in one
    # band of a row's height at the bottom, nowhere above it.
    height = dialog.row_height
    x = dialog.picture.client_left + 1
    top, bottom = dialog.rows_top, dialog.rect("list")[3] - 2
    seen = [None]

    def look():
        shot = x11.shot("after-the-add")
        colours = [row[0] for row in list_picture._load(shot, x, top, 1, bottom - top)]
        band = len(colours) - next((i for i in range(len(colours) - 1, -1, -1) if colours[i] != colours[-1]), -1) - 1
        seen[0] = f"{colours[-1]} over the last {band} pixels, and {colours.count(colours[-1]) - band} above them"
        return True if colours[-1] != colours[0] and height - 3 <= band <= height + 1 \
            and colours.count(colours[-1]) == band else None
    x11.wait("the account added in view and selected", look, f"one band of {height} pixels", lambda: seen[0],
             poll=0.25)
    dialog.click("delete")
    wait_store(accounts, ACCOUNTS, "删除 right after 添加")

    x11.key("Escape")
    x11.wait_exit(app, "the dialog after Esc")

"""Ctrl+C on the list as clipboard tools see it (xclip): a password cell is offered with the hint
that clipboard managers and history tools skip (x-kde-passwordManagerHint: secret) and is gone
from the clipboard 30 seconds later; another cell is offered as plain text, with no hint; a
password whose place another program took meanwhile is left alone. The password field copies
the same way (Ctrl+C), and what is selected in it, with the mouse or the keyboard, never reaches
the primary selection, which a line edit gives whatever is selected. Three waits of about half a
minute each."""
import subprocess
import time

from session import DIALOG
from store import write_store
from waiting import Failure, wait_until

HINT = "x-kde-passwordManagerHint"
RECORD = ("10.0.0.1", "22", "root", "s3cret 密码")
LIFETIME = 30


def targets(x11):
    """The formats the clipboard's owner offers; none when nobody owns it."""
    return x11.run("xclip", "-o", "-selection", "clipboard", "-t", "TARGETS", check=False, timeout=5).split()


def expect_hint(x11, hinted, what):
    offered = targets(x11)
    if (HINT in offered) != hinted:
        raise Failure(f"{what}: the clipboard's formats", f"{'with' if hinted else 'without'} {HINT}", offered)
    if hinted:
        hint = x11.run("xclip", "-o", "-selection", "clipboard", "-t", HINT, timeout=5)
        if hint != "secret":
            raise Failure(f"{what}: the hint's content", "secret", repr(hint))


def primary(x11):
    try:
        return x11.run("xclip", "-o", "-selection", "primary", check=False, timeout=5)
    except subprocess.TimeoutExpired:
        return ""


def own_primary(x11, text):
    owner = subprocess.Popen(["xclip", "-quiet", "-selection", "primary", "-i"], env=x11.env, stdin=subprocess.PIPE,
                             stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    x11.helpers.append(owner)
    owner.stdin.write(text.encode())
    owner.stdin.close()
    x11.wait("the primary selection taking the marker", lambda: True if primary(x11) == text else None, text,
             lambda: primary(x11))


def sleep_until(moment):
    time.sleep(max(0.0, moment - time.monotonic()))


def test_password_clipboard(x11):
    accounts = x11.directory()
    write_store(accounts, [RECORD])
    app = x11.start(accounts, accounts)
    dialog = x11.dialog(x11.wait_window(DIALOG, app))
    dialog.expect_rows(1, "one account")

    dialog.copy_cell(0, RECORD[0])
    expect_hint(x11, False, "the server's copy")

    copied = dialog.copy_cell(3, RECORD[3])
    expect_hint(x11, True, "the password's copy")
    x11.shot("password-copied")
    # Still there well before its time, gone a little after it.
    sleep_until(copied + LIFETIME - 10)
    if x11.clipboard() != RECORD[3]:
        raise Failure("the password on the clipboard 20 s after the copy", repr(RECORD[3]), repr(x11.clipboard()))
    wait_until("the password to leave the clipboard", lambda: True if not targets(x11) else None,
               "no owner of the clipboard", lambda: targets(x11), timeout=LIFETIME + 15 - (time.monotonic() - copied))

    # Another program takes the clipboard after the password was copied: its text stays.
    copied = dialog.copy_cell(3, RECORD[3])
    mark = x11.clipboard_mark()
    sleep_until(copied + LIFETIME + 5)
    if x11.clipboard() != mark:
        raise Failure("the other program's text, after the password's time", repr(mark), repr(x11.clipboard()))

    # The password field, which shows the row clicked: selected by a drag, a triple click and
    # the keys, it leaves the primary selection alone; Ctrl+C copies it marked, for 30 s.
    own_primary(x11, "<primary before>")
    left, top, right, bottom = dialog.rect("password")
    middle = (top + bottom) // 2
    dialog.click_field("password")
    x11.move(left + 3, middle)
    x11.xdotool("mousedown", 1)
    x11.move(right - 3, middle)
    x11.xdotool("mouseup", 1)
    x11.xdotool("click", "--repeat", 3, "--delay", 80, 1)
    x11.key("End", "shift+Home", "ctrl+a")
    mark = x11.clipboard_mark()
    x11.key("ctrl+c")
    copied = time.monotonic()
    if x11.copied(mark, "Ctrl+C in the password field") != RECORD[3]:
        raise Failure("the password field's copy", repr(RECORD[3]), repr(x11.clipboard()))
    expect_hint(x11, True, "the password field's copy")
    if primary(x11) != "<primary before>":
        raise Failure("the primary selection after selecting in the password field", "<primary before>",
                      repr(primary(x11)))
    wait_until("the password field's copy to leave the clipboard", lambda: True if not targets(x11) else None,
               "no owner of the clipboard", lambda: targets(x11), timeout=LIFETIME + 15 - (time.monotonic() - copied))

    x11.key("Escape")
    x11.wait_exit(app, "the dialog after Esc")

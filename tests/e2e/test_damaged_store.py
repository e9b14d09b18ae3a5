"""A damaged private_ssh.xml: one "Error" box with the archive's text and no dialog; after OK
the process ends, the file is left as it was, and a new instance starts right afterwards."""
from session import DIALOG
from store import expect_only_store, write_store
from waiting import Failure


def test_damaged_store(x11):
    accounts = x11.directory()
    # A hand edit left a bare ampersand in a password.
    path = write_store(accounts, [("10.0.0.1", "22", "root", "X")])
    damaged = path.read_bytes().replace(b"<password_>X</password_>", b"<password_>a&b</password_>")
    assert b"<password_>a&b</password_>" in damaged, "could not damage the fixture"
    path.write_bytes(damaged)

    app = x11.start(accounts, accounts)
    x11.never = (DIALOG, app)
    box = x11.expect_box("Error", app, "unrecognized XML syntax", "error-box")
    x11.answer_box(box, "Return")
    x11.wait_exit(app, "the instance whose store is damaged, after OK")
    x11.never = None
    if path.read_bytes() != damaged:
        raise Failure("the damaged file was changed", "its bytes as before", "other bytes")
    expect_only_store(accounts)

    # Repaired, the same directory opens in a new instance: the guard was released.
    write_store(accounts, [("10.0.0.1", "22", "root", "ab")])
    app = x11.start(accounts, accounts)
    x11.wait_window(DIALOG, app)
    x11.expect_no_window("Error", app)
    x11.key("Escape")
    x11.wait_exit(app, "the instance on the repaired store, after Esc")

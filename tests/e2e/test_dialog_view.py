"""The dialog on three accounts: rows in file order with Chinese texts, column widths from the
list's client width, a row click copying the row into the fields, a click below the rows
emptying them, keyboard selection copying the row it selects; header clicks (a sort and back)
and Ctrl-click as a person uses them. Keeps the screenshot artefacts/dialog-three-accounts.png."""
from session import DIALOG
from store import NAME, write_store
from waiting import Failure

FIRST = ("192.168.1.10", "22", "admin", "s3cret")
SECOND = ("跳板机.内网", "-5", "管理员", "密码甲乙")
THIRD = ("10.0.0.5", "2222", "deploy", "p&w")


def test_dialog_view(x11):
    accounts = x11.directory()
    before = write_store(accounts, [FIRST, SECOND, THIRD]).read_bytes()
    app = x11.start(accounts, accounts)
    dialog = x11.dialog(x11.wait_window(DIALOG, app))
    p = dialog.expect_rows(3, "three accounts")
    g = dialog.g
    picture = x11.artefacts / "dialog-three-accounts.png"
    x11.run("convert", str(x11.last_shot), "-crop", f"{g.width}x{g.height}+{g.x}+{g.y}", "+repage", str(picture))
    x11.log(f"dialog screenshot: {picture}")

    # Column widths: w x 0.4, 0.1, 0.25 and 0.25 of the client width w, each truncated; a
    # column's grid line is its last pixel column.
    w = p.client_right - p.client_left + 1
    a, b, c = int(w * 0.4), int(w * 0.1), int(w * 0.25)
    expected = (a - 1, a + b - 1, a + b + c - 1, a + b + 2 * c - 1)
    if p.column_lines != expected:
        raise Failure(f"column grid lines of a list {w} pixels wide", expected, p.column_lines)

    # Each row holds its record; a click below the rows empties every field, the port's as well.
    dialog.expect_row(0, "first account", *FIRST)
    dialog.expect_row(1, "second account", *SECOND)
    dialog.expect_row(2, "third account", *THIRD)
    dialog.click_below_rows()
    dialog.expect_fields("after a click below the rows", "", "", "", "")

    # A click on the password column counts as a click on its row.
    x11.click_at(p.client_left + p.column_lines[-1] - 10, dialog.row_point(1)[1])
    dialog.expect_fields("after a click on the second row's password", *SECOND)

    # The keyboard moves the selection and copies the row it selects; a header click copies
    # nothing, and three clicks on one header (up, down, the file's order) leave the rows in
    # their order.
    dialog.click_row(0)
    x11.key("Down", "Down")
    dialog.expect_selected([2], "Down, Down from the first row")
    dialog.expect_fields("after Down, Down from the first row", *THIRD)
    for n in range(3):  # each a few pixels beside the one before: not a double click
        x11.click_at(p.client_left + w - 20 - 12 * n, p.rows_top - 6)
    dialog.expect_fields("after three clicks on a column header", *THIRD)
    dialog.expect_row(2, "third account after the header clicks", *THIRD)

    # Ctrl-click and Shift-click add rows to the selection and copy the clicked row.
    dialog.click_row(0)
    dialog.click_row(2, "ctrl")
    dialog.expect_selected([0, 2], "Ctrl-click on the third row after a click on the first")
    dialog.expect_fields("after Ctrl-click on the third row", *THIRD)
    dialog.click_row(0)
    dialog.click_row(1, "shift")
    dialog.expect_selected([0, 1], "Shift-click on the second row after a click on the first")
    dialog.expect_fields("after Shift-click on the second row", *SECOND)

    x11.key("Escape")
    x11.wait_exit(app, "the dialog after Esc")
    if (accounts / NAME).read_bytes() != before:
        raise Failure("looking at the accounts changed private_ssh.xml", "the bytes it had at the start", "other bytes")

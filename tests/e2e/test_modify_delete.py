"""Modify and Delete in a real window: a clicked row with a new port becomes the last row and
item; Delete removes the lowest selected row only; Delete with no row selected and Modify with
two rows selected change nothing; deleting the last account writes an empty list."""
from session import DIALOG
from store import NAME, expect_only_store, wait_store, write_store
from waiting import Failure

A = ("10.0.0.1", "22", "root", "a")
B = ("10.0.0.2", "2222", "deploy", "b")
C = ("10.0.0.3", "-5", "admin", "c")
B2 = ("10.0.0.2", "2022", "deploy", "b")


def test_modify_delete(x11):
    accounts = x11.directory()
    write_store(accounts, [A, B, C])
    app = x11.start(accounts, accounts)
    dialog = x11.dialog(x11.wait_window(DIALOG, app))
    dialog.expect_rows(3, "three accounts")

    # No row is selected after start-up: Delete does nothing. What follows is the witness: had
    # it removed a record, the file written by the Modify below would lack it.
    dialog.click("delete")

    # The second row, its port changed, moves to the end.
    dialog.click_row(1)
    dialog.expect_fields("after a click on the second row", *B)
    dialog.type_field("port", "2022")
    dialog.click("modify")
    wait_store(accounts, [A, C, B2], "Delete with no row, then Modify of the second row")
    dialog.expect_rows(3, "after Modify", selected=[2])
    dialog.expect_fields("after Modify", *B2)
    dialog.expect_row(2, "the modified account", *B2)
    dialog.expect_row(0, "the first account after Modify", *A)

    # Two rows selected: Modify does nothing and leaves the selection as it was (the list hides
    # it while a button has the focus), so Delete then removes the lower of the two, and only
    # that.
    dialog.click_row(2)
    dialog.click_row(1, "ctrl")
    dialog.expect_selected([1, 2], "Ctrl-click on the second row after a click on the third")
    dialog.click("modify")
    dialog.click("delete")
    wait_store(accounts, [A, B2], "Modify with two rows, then Delete of the lower one")
    dialog.expect_rows(2, "after Delete")
    dialog.expect_row(1, "the second account after Delete", *B2)

    # Down to no account at all: the empty list is written.
    dialog.click_row(0)
    dialog.click("delete")
    wait_store(accounts, [B2], "Delete of the first of two")
    dialog.expect_rows(1, "after the second Delete")
    dialog.click_row(0)
    dialog.click("delete")
    wait_store(accounts, [], "Delete of the only account")
    dialog.expect_rows(0, "after the last Delete")
    text = (accounts / NAME).read_text()
    if "<count>0</count>" not in text:
        raise Failure("the file after the last Delete", "an empty list, count 0", text)

    x11.key("Escape")
    x11.wait_exit(app, "the dialog after Esc")
    expect_only_store(accounts)

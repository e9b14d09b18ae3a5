"""The list as a person drives it by keyboard, with the focus it has after start-up: End and
Home select the last and the first row, letters typed select the next server that starts with
them, and a key that leaves one row selected copies it into the fields. A press dragged from
one row to another selects the pressed row only and copies it, so Modify then acts on that row;
a row picked by keyboard is the one Delete removes. A click on a row, Down and an edited
password: Modify replaces the row Down selected, which stays drawn selected while the password
field has the focus (it used to replace it with a copy of the clicked row)."""
from session import DIALOG
from store import wait_store, write_store

PROMPT = "建议服务器地址尽量使用IP地址而不是域名。要继续吗?"


def test_list_keyboard(x11):
    accounts = x11.directory()
    records = [(f"{name}.example", "22", name[0], f"p{name[0]}")
               for name in ("alpha", "bravo", "charlie", "delta", "echo")]
    write_store(accounts, records)
    app = x11.start(accounts, accounts)
    dialog = x11.dialog(x11.wait_window(DIALOG, app))
    dialog.expect_rows(5, "five accounts")

    x11.key("End")
    dialog.wait_selected([4], "End")
    x11.key("Home")
    dialog.wait_selected([0], "Home after End")
    x11.type("ch", delay=20)
    dialog.wait_selected([2], "typing ch")
    x11.key("Down")
    dialog.wait_selected([3], "Down after typing ch")
    x11.key("shift+Up", "shift+Up")
    dialog.wait_selected([1, 2, 3], "Shift+Up twice")
    x11.key("Home")
    x11.type("e", delay=20)
    dialog.wait_selected([4], "Home, then typing e")
    dialog.expect_fields("after the keyboard selections, the last of one row", *records[4])

    # Press on the second row, drag over the third to the fourth, release.
    x11.move(*dialog.row_point(1))
    x11.xdotool("mousedown", 1)
    x11.move(*dialog.row_point(2))
    x11.move(*dialog.row_point(3))
    x11.xdotool("mouseup", 1)
    dialog.wait_selected([1], "a press on the second row dragged to the fourth")
    dialog.expect_fields("after the drag", *records[1])
    dialog.type_field("port", "2022")
    dialog.click("modify")
    x11.answer_box(x11.expect_box("安全提示", app, PROMPT, "modify-prompt"), "Return")
    modified = [records[0], records[2], records[3], records[4], ("bravo.example", "2022", "b", "pb")]
    wait_store(accounts, modified, "Modify after the drag")

    # A click below the rows gives the list the focus and selects nothing; End then picks the
    # last row, which Delete removes.
    dialog.click_below_rows()
    x11.key("End")
    dialog.wait_selected([4], "End after a click below the rows")
    dialog.click("delete")
    wait_store(accounts, modified[:4], "Delete of the row End selected")

    # Click the first row, Down to the second, change its password, Modify.
    dialog.expect_rows(4, "after the Delete")
    dialog.click_row(0)
    dialog.wait_selected([0], "a click on the first row")
    x11.key("Down")
    dialog.wait_selected([1], "Down after the click")
    dialog.type_field("password", "pc-new")
    dialog.wait_selected([1], "while the password field has the focus")
    dialog.expect_fields("after Down and the new password", "charlie.example", "22", "c", "pc-new")
    dialog.click("modify")
    x11.answer_box(x11.expect_box("安全提示", app, PROMPT, "modify-after-down"), "Return")
    wait_store(accounts, [records[0], records[3], records[4], ("charlie.example", "22", "c", "pc-new")],
               "Modify after Down")

    x11.key("Escape")
    x11.wait_exit(app, "the dialog after Esc")

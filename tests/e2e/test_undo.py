"""Undo and redo in a real window, each an ordinary save of private_ssh.xml. Shift-click rows 2
to 4 and 删除: row 2 goes; Ctrl+Z puts it back where it was, the file byte for byte as before, and
Ctrl+Y deletes it again, byte for byte as 删除 did; likewise 修改 (Ctrl+Z, Ctrl+Shift+Z) and 添加.
On a full disk an undo says why in the error box, writes nothing and undoes nothing, and once
there is room the same Ctrl+Z undoes. When another program has saved the file, a redo reads it
again and the history ends there."""
from session import DIALOG
from store import NAME, expect_only_store, wait_store, write_store
from waiting import wait_until

A = ("10.0.0.1", "22", "root", "a")
B = ("10.0.0.2", "2222", "deploy", "b")
C = ("10.0.0.3", "-5", "admin", "c")
D = ("10.0.0.4", "23", "ops", "d")
A2 = ("10.0.0.1", "2022", "root", "a")
E = ("10.0.0.5", "22", "added", "e")
RELOADED = "帐号文件 private_ssh.xml 已被其他程序修改，列表已重新读取。\n"
DISK_FULL = "无法保存帐号文件 private_ssh.xml：磁盘空间不足。\n"


def wait_bytes(accounts, data, what):
    wait_until(f"{what}: the bytes of {NAME}", lambda: True if (accounts / NAME).read_bytes() == data else None,
               "the same bytes", lambda: (accounts / NAME).read_bytes()[-300:])


def test_undo_and_redo_each_command(x11):
    accounts = x11.directory()
    write_store(accounts, [A, B, C, D, E])
    app = x11.start(accounts, accounts)
    dialog = x11.dialog(x11.wait_window(DIALOG, app))
    dialog.expect_rows(5, "five accounts")
    # The file as the program writes it (its archive's version may differ from this test's).
    dialog.click_row(4)
    dialog.click("delete")
    wait_store(accounts, [A, B, C, D], "删除 of the last row")
    before = (accounts / NAME).read_bytes()
    dialog.expect_rows(4, "four accounts")

    dialog.click_row(1)
    dialog.click_row(3, "shift")
    dialog.expect_selected([1, 2, 3], "Shift-click from the second row to the fourth")
    dialog.click("delete")
    wait_store(accounts, [A, C, D], "删除 of the first selected row")
    deleted = (accounts / NAME).read_bytes()
    x11.key("ctrl+z")
    wait_bytes(accounts, before, "Ctrl+Z after 删除")
    dialog.expect_rows(4, "the account put back", selected=[1])
    x11.key("ctrl+y")
    wait_bytes(accounts, deleted, "Ctrl+Y after the undone 删除")
    dialog.expect_rows(3, "deleted again")

    dialog.click_row(0)
    dialog.type_field("port", "2022")
    dialog.click("modify")
    wait_store(accounts, [C, D, A2], "修改 of the first row")
    modified = (accounts / NAME).read_bytes()
    x11.key("ctrl+z")
    wait_bytes(accounts, deleted, "Ctrl+Z after 修改")
    dialog.expect_rows(3, "the old account back at its place", selected=[0])
    x11.key("ctrl+shift+z")
    wait_bytes(accounts, modified, "Ctrl+Shift+Z after the undone 修改")

    for field, text in zip(("server", "port", "user", "password"), E):
        dialog.type_field(field, text)
    dialog.click("add")
    wait_store(accounts, [C, D, A2, E], "添加")
    added = (accounts / NAME).read_bytes()
    x11.key("ctrl+z")
    wait_bytes(accounts, modified, "Ctrl+Z after 添加")
    dialog.expect_rows(3, "the added account gone")
    x11.key("ctrl+y")
    wait_bytes(accounts, added, "Ctrl+Y after the undone 添加")
    dialog.expect_rows(4, "added again", selected=[3])

    x11.key("Escape")
    x11.wait_exit(app, "the dialog after Esc")
    expect_only_store(accounts)


def test_an_undo_not_saved_and_the_file_read_again(x11):
    accounts = x11.directory()
    x11.small_disk(accounts, "64k")
    long = "x" * 12000
    records = [("10.0.0.1", "22", "root", long), ("10.0.0.2", "22", "deploy", long), ("10.0.0.3", "22", "admin", long)]
    write_store(accounts, records)
    app = x11.start(accounts, accounts)
    dialog = x11.dialog(x11.wait_window(DIALOG, app))
    dialog.expect_rows(3, "three accounts")
    dialog.click_row(0)
    dialog.click("delete")
    wait_store(accounts, records[1:], "删除 on the small disk")
    deleted = (accounts / NAME).read_bytes()

    # No room left for the list with the account back in it.
    filler = accounts / "filler"
    with open(filler, "wb") as out:
        out.write(b"\0" * 32768)
    x11.key("ctrl+z")
    x11.answer_box(x11.expect_box("错误", app, DISK_FULL, "undo-disk-full"), "Return")
    x11.expect_running(app, "after the box")
    if (accounts / NAME).read_bytes() != deleted:
        raise AssertionError("an undo that could not be saved changed private_ssh.xml")
    dialog.expect_rows(2, "after the undo that was not saved")
    filler.unlink()
    dialog.click_field("server")
    x11.key("Tab", "Tab", "Tab", "Tab")  # to 添加: the keys are the dialog's, not a field's
    x11.key("ctrl+z")
    wait_store(accounts, records, "the same Ctrl+Z once there is room")

    # Another program saves the file: the redo writes nothing, the list is read again, and
    # nothing is left to undo or redo. The Add after it is the witness: a box left open, or an
    # account put back, would show in the file it writes.
    other = [("10.0.0.9", "22", "other", "o")]
    write_store(accounts, other)
    x11.key("ctrl+y")
    x11.answer_box(x11.expect_box("警告", app, RELOADED, "redo-reloaded"), "Return")
    dialog.click_field("server")
    x11.key("Tab", "Tab", "Tab", "Tab")
    x11.key("ctrl+z", "ctrl+y")
    for field, text in zip(("server", "port", "user", "password"), E):
        dialog.type_field(field, text)
    dialog.click("add")
    wait_store(accounts, other + [E], "添加 after the file was read again")
    x11.expect_no_window("错误", app)

    x11.key("Escape")
    x11.wait_exit(app, "the dialog after Esc")
    expect_only_store(accounts)

"""A save that fails in a real window: on a full disk (a 64 KB file system mounted over the
accounts directory; root only) Add shows one error box that says why, the dialog stays open
with the fields as typed and the list as the file holds it, and the file keeps its bytes. With
room made, Add pressed again saves."""
from session import DIALOG
from store import NAME, expect_only_store, read_store, wait_store, write_store
from waiting import Failure

LONG = "x" * 12000


def test_save_failure(x11):
    accounts = x11.directory()
    x11.small_disk(accounts, "64k")

    # Two files of about 36 KB do not fit: the new one cannot be written beside the old.
    records = [("10.0.0.1", "22", "root", LONG), ("10.0.0.2", "22", "deploy", LONG), ("10.0.0.3", "22", "admin", LONG)]
    before = write_store(accounts, records).read_bytes()

    app = x11.start(accounts, accounts)
    dialog = x11.dialog(x11.wait_window(DIALOG, app))
    dialog.expect_rows(3, "three accounts")
    for field, text in (("server", "10.0.0.4"), ("user", "carol"), ("password", "pw4")):
        dialog.type_field(field, text)
    dialog.click("add")
    box = x11.expect_box("错误", app, "无法保存帐号文件 private_ssh.xml：磁盘空间不足。\n", "disk-full-box")
    x11.answer_box(box, "Return")
    x11.expect_running(app, "the dialog after the error box")
    if (accounts / NAME).read_bytes() != before:
        raise Failure("private_ssh.xml after the failed save", "its bytes as before",
                      [tuple(v[:40] for v in r) for r in read_store(accounts)])
    expect_only_store(accounts)
    dialog.expect_rows(3, "after the failed save")
    dialog.expect_fields("after the failed save", "10.0.0.4", "22", "carol", "pw4")

    x11.resize_disk(accounts, "1m")
    dialog.click("add")
    wait_store(accounts, records + [("10.0.0.4", "22", "carol", "pw4")], "Add once there is room")
    dialog.expect_rows(4, "after the second Add", selected=[3])
    x11.expect_no_window("错误", app)

    x11.key("Escape")
    x11.wait_exit(app, "the dialog after Esc")
    expect_only_store(accounts)

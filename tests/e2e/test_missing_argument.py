"""Without exactly one usable directory argument the warning comes first, before the dialog;
after OK the dialog works on private_ssh.xml in the directory the program was started in."""
import pytest

from session import DIALOG
from store import wait_store, write_store
from waiting import Failure

WARNING = "无法设置正确的工作目录!请在浏览器配置菜单中启动该程序"


def warning_then_dialog(x11, start_dir, label, *args):
    """The warning alone, then after OK the dialog; the process and its dialog."""
    app = x11.start(start_dir, *args)
    x11.never = (DIALOG, app)
    box = x11.expect_box("警告", app, WARNING, f"{label}-warning")
    x11.expect_no_window(DIALOG, app)
    x11.never = None
    x11.answer_box(box, "Return")
    return app, x11.dialog(x11.wait_window(DIALOG, app))


def test_no_argument_works_on_the_inherited_directory(x11):
    # The dialog shows the accounts of the inherited working directory, and a change is
    # written there.
    start_dir = x11.directory("start here")
    records = [("10.0.0.1", "22", "root", "toor")]
    write_store(start_dir, records)
    app, dialog = warning_then_dialog(x11, start_dir, "no-argument")
    picture = dialog.measure_list("no-argument-dialog")
    if picture.rows != 1:
        raise Failure("rows of the inherited directory's store", 1, picture.rows)
    dialog.expect_row(0, "the inherited directory's account", *records[0])
    added = ("10.0.0.2", "2200", "admin", "pw")
    for field, text in zip(("server", "port", "user", "password"), added):
        dialog.type_field(field, text)
    dialog.click("add")
    wait_store(start_dir, records + [added], "Add after the warning")
    x11.key("Escape")
    x11.wait_exit(app, "the instance started without an argument, after Esc")


# Two arguments (which, joined with a space, would name the directory), and a directory that
# does not exist.
@pytest.mark.parametrize("label, args", [
    ("two-arguments", ["{work}/start", "here"]),
    ("no-such-directory", ["{work}/no such directory"]),
], ids=["two-arguments", "no-such-directory"])
def test_unusable_argument_warns_first(x11, label, args):
    start_dir = x11.directory("start here")
    write_store(start_dir, [("10.0.0.1", "22", "root", "toor")])
    app, _ = warning_then_dialog(x11, start_dir, label, *[a.format(work=x11.work) for a in args])
    x11.key("Escape")
    x11.wait_exit(app, f"the instance started with {label}, after Esc")
    if (x11.work / "no such directory").exists():
        raise Failure("the missing directory was created")

"""The program started under a path that holds a double quote (a link to it in a directory
named so): its arguments reach it as they were given. With the directory as its argument it
works there without a warning; with no argument it warns, even where the quote could have split
off a second argument naming a real directory."""
import os

from session import DIALOG
from store import write_store

WARNING = "无法设置正确的工作目录!请在浏览器配置菜单中启动该程序"


def test_quoted_program_path(x11):
    bin_dir = x11.directory('bin"s')
    os.symlink(os.path.realpath(x11.program), bin_dir / "marrowfeld")
    program = bin_dir / "marrowfeld"

    accounts = x11.directory()
    account = ("10.0.0.1", "22", "root", "toor")
    write_store(accounts, [account])
    app = x11.start(x11.work, accounts, program=program)
    x11.never = ("警告", app)
    dialog = x11.dialog(x11.wait_window(DIALOG, app))
    dialog.expect_rows(1, "the argument's directory")
    dialog.expect_row(0, "the argument's account", *account)
    x11.expect_no_window("警告", app)
    x11.never = None
    x11.key("Escape")
    x11.wait_exit(app, "the instance started with the directory, after Esc")

    # Split at the quote, the path would give the second argument s/marrowfeld, a directory
    # below the one the program starts in.
    start = x11.directory("start/s/marrowfeld").parent.parent
    write_store(start / "s" / "marrowfeld", [("10.0.0.2", "22", "wrong", "store")])
    inherited = ("10.0.0.3", "22", "inherited", "directory")
    write_store(start, [inherited])
    app = x11.start(start, program=program)
    x11.never = (DIALOG, app)
    box = x11.expect_box("警告", app, WARNING, "no-argument-warning")
    x11.never = None
    x11.answer_box(box, "Return")
    dialog = x11.dialog(x11.wait_window(DIALOG, app))
    dialog.expect_rows(1, "the inherited directory")
    dialog.expect_row(0, "the inherited directory's account", *inherited)
    x11.key("Escape")
    x11.wait_exit(app, "the instance started without an argument, after Esc")

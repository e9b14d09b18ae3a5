"""The dialog as a screen reader's user meets it, through the accessibility bus alone: the four
fields are found by the names of their labels, the buttons by their texts, the list is read
with its column headings and rows; an account typed into the fields and added with 添加 shows as
the last row and is in the file; an incomplete account brings the "错误" box, whose text can be
read; the window's Close action ends the program. On X11 (Xvfb) and on Wayland (weston,
headless), where nothing else can send input."""
import pytest

from desktop import at
from session import DIALOG
from store import NAME, expect_only_store, read_store, wait_store, write_store
from waiting import Failure

HEADINGS = "服务器\t端口\t用户名\t密码"
STORED = ("跳板机.内网", "-5", "管理员", "密码甲乙")
TYPED = ("192.168.7.20", "2200", "运维", "p&w <x>")


@pytest.mark.parametrize("accessible", ["x11", "wayland"], indirect=True)
def test_accessibility(accessible):
    s = accessible
    accounts = s.directory()
    write_store(accounts, [STORED])
    app = s.start(accounts, accounts)
    at(s, app, "window", DIALOG)

    # Every control a person can reach has a name; the fields are named after their labels.
    names = [line for line in at(s, app, "names", DIALOG).split("\n")
             if line.startswith("text\t") or line.startswith("push button\t")]
    expected = ["text\t服务器", "text\t端口", "text\t用户名", "text\t密码",
                "push button\t添加", "push button\t删除", "push button\t修改"]
    if names != expected:
        raise Failure("the names of the fields and buttons", expected, names)

    at(s, app, "wait-rows", DIALOG, lines=[HEADINGS, "\t".join(STORED)])
    port = at(s, app, "field", DIALOG, "端口")
    if port != "22":
        raise Failure("the port field of a new dialog", "22", port)

    # An account typed into the fields and added: the last row, and the file.
    for field, text in zip(("服务器", "端口", "用户名", "密码"), TYPED):
        at(s, app, "set", DIALOG, field, text)
    at(s, app, "press", DIALOG, "添加")
    both = [HEADINGS, "\t".join(STORED), "\t".join(TYPED)]
    at(s, app, "wait-rows", DIALOG, lines=both)
    wait_store(accounts, [STORED, TYPED], "after 添加")
    after_add = (accounts / NAME).read_bytes()

    # An account without a user name: the "错误" box, read through the bus, and nothing changes.
    at(s, app, "set", DIALOG, "用户名", "")
    at(s, app, "press", DIALOG, "添加")
    at(s, app, "window", "错误")
    text = at(s, app, "box-text", "错误")
    if text != "不能添加不完整信息":
        raise Failure("the text of the box \"错误\"", "不能添加不完整信息", text)
    at(s, app, "press", "错误", "确定")
    at(s, app, "wait-gone", "错误")
    at(s, app, "wait-rows", DIALOG, lines=both)
    if (accounts / NAME).read_bytes() != after_add:
        raise Failure("private_ssh.xml changed after the refused account", "the file as after 添加", read_store(accounts))

    at(s, app, "close", DIALOG)
    s.wait_exit(app, "the program after its window's Close action")
    expect_only_store(accounts)
    s.expect_quiet("the whole run")

"""The program on a Wayland compositor (weston, headless) behaves as on X11: without an argument
the warning comes first and the dialog, on the inherited directory's accounts, after 确定 (OK); a
second instance shows only "已经有一个实例在运行" and ends after 确定, its launcher's activation token
passed to the first, which this compositor cannot activate; the first goes on, ends with
status 0 when its window is closed, and a new one starts afterwards. No process writes a single
warning: what Wayland does not allow a client (placing its windows, activating them) is left to
the compositor without a word. Driven through the accessibility bus, since a headless
compositor has no input devices."""
from desktop import at
from session import DIALOG
from store import NAME, expect_only_store, read_store, write_store
from waiting import Failure

ROWS = ["服务器\t端口\t用户名\t密码", "10.0.0.1\t22\troot\ttoor"]


def expect_text(seen, expected, what):
    if seen != expected:
        raise Failure(what, expected, seen)


def test_wayland(wayland_accessible):
    s = wayland_accessible
    accounts = s.directory()
    before = write_store(accounts, [("10.0.0.1", "22", "root", "toor")]).read_bytes()

    # No argument: the warning before the dialog, then the accounts of the inherited directory.
    first = s.start(accounts)
    at(s, first, "window", "警告")
    expect_text(at(s, first, "box-text", "警告"), "无法设置正确的工作目录!请在浏览器配置菜单中启动该程序",
                "the text of the box \"警告\"")
    at(s, first, "no-window", DIALOG)
    at(s, first, "press", "警告", "确定")
    at(s, first, "window", DIALOG)
    at(s, first, "wait-rows", DIALOG, lines=ROWS)

    # A second instance in the same session: only the box, which ends it after 确定. Its launcher's
    # activation token goes to the first, whose compositor here takes none: nothing comes of it.
    second = s.start(accounts, accounts, env={"XDG_ACTIVATION_TOKEN": "e2e-token-no-compositor-takes"})
    at(s, second, "window", "Error")
    expect_text(at(s, second, "box-text", "Error"), "已经有一个实例在运行", "the text of the second instance's box")
    at(s, second, "no-window", DIALOG)
    at(s, second, "press", "Error", "确定")
    s.wait_exit(second, "the second instance after 确定")

    # The first goes on as it was, and ends cleanly when its window is closed.
    s.expect_running(first, "the first instance after the second one ended")
    at(s, first, "wait-rows", DIALOG, lines=ROWS)
    expect_text(at(s, first, "field", DIALOG, "端口"), "22", "the first dialog's port field after the second instance")
    at(s, first, "close", DIALOG)
    s.wait_exit(first, "the first instance after its window was closed")

    # Once it has ended, a new instance starts normally.
    third = s.start(accounts, accounts)
    at(s, third, "window", DIALOG)
    at(s, third, "wait-rows", DIALOG, lines=ROWS)
    at(s, third, "close", DIALOG)
    s.wait_exit(third, "the instance started after the first had ended")

    if (accounts / NAME).read_bytes() != before:
        raise Failure("private_ssh.xml changed", "the bytes it had at the start", read_store(accounts))
    expect_only_store(accounts)
    s.expect_quiet("three instances on Wayland")

"""A second launch brings the running window forward on Wayland, under a compositor that takes
activation tokens (sway, headless, told to give the focus to a window activated with a valid
one): the dialog behind another program's window has the focus again once the second launch,
started with the launcher's token, has had its box answered and has ended. Started without a
token, the second launch leaves the focus where it was, and nobody writes a warning. Driven
through the accessibility bus, since a headless compositor has no input devices."""
import subprocess

from desktop import at
from session import DIALOG
from store import write_store

COVER = "Wayland ClickDot"


def second_launch(s, accounts, env, what):
    second = s.start(accounts, accounts, env=env)
    at(s, second, "window", "Error")
    at(s, second, "no-window", DIALOG)
    at(s, second, "press", "Error", "确定")
    s.wait_exit(second, f"the second launch {what}, after 确定")


def test_wayland_come_forward(sway_accessible):
    s = sway_accessible
    accounts = s.directory()
    write_store(accounts, [("10.0.0.1", "22", "root", "toor")])

    first = s.start(accounts, accounts)
    at(s, first, "window", DIALOG)
    s.wait("the dialog with the focus", lambda: True if s.focused() == DIALOG else None, DIALOG, s.focused)

    # Another program's window takes the focus.
    s.helpers.append(subprocess.Popen(["weston-clickdot"], env=s.env, stdin=subprocess.DEVNULL,
                                      stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
    s.wait("the other window with the focus", lambda: True if s.focused() == COVER else None, COVER, s.focused)

    # Without a token the compositor is not asked: the focus stays.
    second_launch(s, accounts, {"XDG_ACTIVATION_TOKEN": None}, "without a token")
    s.wait("the other window with the focus after a launch without a token",
           lambda: True if s.focused() == COVER else None, COVER, s.focused)

    # With the launcher's token the dialog has the focus again.
    second_launch(s, accounts, {"XDG_ACTIVATION_TOKEN": s.activation_token()}, "with a token")
    s.wait("the dialog with the focus after a launch with a token", lambda: True if s.focused() == DIALOG else None,
           DIALOG, s.focused)

    s.expect_running(first, "the first instance after the second launches")
    at(s, first, "wait-rows", DIALOG, lines=["服务器\t端口\t用户名\t密码", "10.0.0.1\t22\troot\ttoor"])
    at(s, first, "close", DIALOG)
    s.wait_exit(first, "the first instance after its window was closed")
    s.expect_quiet("the launches on sway")

"""Qt's own texts are Chinese like the rest of the program, whatever the locale it is started
in: the boxes' buttons read 确定, 是 and 否 (read through the accessibility bus), Alt+N and
Alt+Y answer the prompt, and an edit field's context menu is Chinese. The caption "Error" of
the application's own box stays as it is. On Xvfb, typed with xdotool."""
import select
import subprocess

import pytest

from desktop import HERE, SYSTEM_PYTHON, at
from session import DIALOG
from store import read_store, wait_store, write_store
from waiting import TIMEOUT, Failure

STORED = ("10.0.0.1", "22", "root", "toor")
TYPED = ("db.example", "2200", "alice", "pw")
MENU = ["撤消(U)", "重做(R)", "剪切(T)", "复制(C)", "粘贴(P)", "删除", "全选"]


def buttons(s, app, title):
    return [line.split("\t", 1)[1] for line in at(s, app, "names", title).split("\n")
            if line.startswith("push button\t")]


def expect_buttons(s, app, title, expected):
    seen = buttons(s, app, title)
    if seen != expected:
        raise Failure(f"the buttons of the box \"{title}\"", expected, seen)


def context_menu(s, app, dialog):
    """Opens the server field's context menu with the right button and reads its entries through
    the bus. A pop-up menu is found there through its entry that gets the focus: Down moves the
    focus into it, again while no entry has been reported."""
    s.click_at(*dialog.center("server"))
    s.xdotool("click", 3)
    reader = subprocess.Popen([SYSTEM_PYTHON, str(HERE / "atspi_drive.py"), str(app.pid), "menu-entries"],
                              env=dict(s.env, E2E_TIMEOUT=f"{TIMEOUT:g}"), stdout=subprocess.PIPE,
                              stderr=subprocess.PIPE, text=True)
    s.helpers.append(reader)
    if not select.select([reader.stdout], [], [], TIMEOUT)[0] or reader.stdout.readline() != "listening\n":
        raise Failure("the accessibility bus listening for the menu", "listening", reader.stderr.read())
    s.shot("context-menu")
    for _ in range(10):
        s.key("Down")
        try:
            reader.wait(timeout=2)
            break
        except subprocess.TimeoutExpired:
            continue
    out, err = reader.communicate(timeout=TIMEOUT * 2)
    if reader.returncode != 0:
        raise Failure("the entries of the context menu through the accessibility bus", seen=err)
    s.key("Escape")
    return out.rstrip("\n").split("\n")


def prompt_answered(s, app, key):
    """Add with a host name: the prompt with 是 and 否, answered by key."""
    at(s, app, "press", DIALOG, "添加")
    box = s.wait_window("安全提示", app)
    expect_buttons(s, app, "安全提示", ["是(Y)", "否(N)"])
    s.shot(f"prompt-{key}")
    s.key(key)
    s.wait_gone(box, f"the prompt after {key}")


@pytest.mark.parametrize("accessible", ["x11"], indirect=True)
@pytest.mark.parametrize("lang", ["C", "zh_CN.UTF-8"])
def test_chinese_standard_texts(accessible, lang):
    s = accessible
    accounts = s.directory()
    write_store(accounts, [STORED])
    # Started without its directory, in the directory: the warning comes first.
    app = s.start(accounts, env={"LC_ALL": None, "LC_MESSAGES": None, "LANGUAGE": None, "LANG": lang})
    s.wait_window("警告", app)
    expect_buttons(s, app, "警告", ["确定"])
    s.shot("warning")
    at(s, app, "press", "警告", "确定")
    dialog = s.dialog(s.wait_window(DIALOG, app))

    for field, text in zip(("服务器", "端口", "用户名", "密码"), TYPED):
        at(s, app, "set", DIALOG, field, text)
    prompt_answered(s, app, "alt+n")
    # A second instance's box is the witness that No was handled: by then nothing was stored.
    second = s.start(accounts, accounts, env={"LC_ALL": None, "LANG": lang})
    s.wait_window("Error", second)
    expect_buttons(s, second, "Error", ["确定"])
    at(s, second, "press", "Error", "确定")
    s.wait_exit(second, "the second instance after 确定")
    if read_store(accounts) != [STORED]:
        raise Failure("private_ssh.xml after the prompt was answered with Alt+N", [STORED], read_store(accounts))
    prompt_answered(s, app, "alt+y")
    wait_store(accounts, [STORED, TYPED], "Add answered with Alt+Y")

    entries = context_menu(s, app, dialog)
    if [e.split("\t")[0] for e in entries] != MENU:
        raise Failure("the entries of the server field's context menu", MENU, entries)

    at(s, app, "close", DIALOG)
    s.wait_exit(app, "the program after its window's Close action")

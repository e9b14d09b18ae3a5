"""Two instances on one directory, each with its own guard: B adds an account and ends; A,
which read the file before, presses Add. A writes nothing over B's account: it reads the file
again, shows the warning and then lists B's account, and the fields keep what was typed; Add
pressed again saves A's account after B's."""
from session import DIALOG
from store import expect_only_store, wait_store, write_store

ROOT = ("10.0.0.1", "22", "root", "toor")
BOB = ("10.0.0.2", "22", "bob", "pw-b")
CAROL = ("10.0.0.3", "22", "carol", "pw-a")


def test_two_instances(x11):
    accounts = x11.directory()
    write_store(accounts, [ROOT])

    # Each instance has its own session id and its own fresh runtime directory, so that neither
    # guard sees the other.
    def own(name):
        return {"XDG_SESSION_ID": f"{x11.env['XDG_SESSION_ID']}-{name}", "XDG_RUNTIME_DIR": str(x11.runtime_dir(f"runtime-{name}"))}
    a = x11.start(accounts, accounts, env=own("a"))
    window_a = x11.wait_window(DIALOG, a)

    b = x11.start(accounts, accounts, env=own("b"))
    dialog_b = x11.dialog(x11.wait_window(DIALOG, b))
    x11.expect_no_window("Error", b)
    for field, text in zip(("server", "user", "password"), (BOB[0], BOB[2], BOB[3])):
        dialog_b.type_field(field, text)
    dialog_b.click("add")
    wait_store(accounts, [ROOT, BOB], "B's Add")
    x11.key("Escape")
    x11.wait_exit(b, "instance B after Esc")

    # A, loaded before B's Add, adds its own account: nothing is written, the list is read again.
    x11.xdotool("windowactivate", window_a, check=False)
    dialog = x11.dialog(window_a)
    dialog.click_field("server")
    dialog.expect_rows(1, "A as it was loaded")
    for field, text in zip(("server", "user", "password"), (CAROL[0], CAROL[2], CAROL[3])):
        dialog.type_field(field, text)
    dialog.click("add")
    box = x11.expect_box("警告", a, "帐号文件 private_ssh.xml 已被其他程序修改，列表已重新读取。\n", "reloaded-warning")
    x11.answer_box(box, "Return")
    x11.expect_running(a, "A after the warning")
    wait_store(accounts, [ROOT, BOB], "A's first Add, which must not write")
    dialog.expect_rows(2, "A after the warning")
    dialog.expect_fields("A's fields after the warning", *CAROL)

    # Pressed again, A saves its account after B's.
    dialog.click("add")
    wait_store(accounts, [ROOT, BOB, CAROL], "A's second Add")
    dialog.expect_rows(3, "A after its second Add")
    dialog.expect_row(1, "B's account in A", *BOB)
    dialog.expect_row(2, "A's account", *CAROL)
    x11.shot("three-accounts")

    x11.key("Escape")
    x11.wait_exit(a, "instance A after Esc")
    expect_only_store(accounts)

"""Add, typed and clicked in a real window: an incomplete account is refused with the error
box; a numeric server is stored at once as the last item and the last row; a server with a
letter draws the security prompt, No storing nothing and Yes storing it as typed; an account
typed in Chinese is stored as its UTF-8 bytes; Enter on the focused Add button adds. The account
added is the row selected."""
from session import DIALOG
from store import NAME, expect_only_store, wait_store
from waiting import Failure

PROMPT = "建议服务器地址尽量使用IP地址而不是域名。要继续吗?"
CHINESE = ("跳板机.内网", "22", "管理员", "密码甲乙")


def test_add_command(x11):
    accounts = x11.directory()
    app = x11.start(accounts, accounts)
    dialog = x11.dialog(x11.wait_window(DIALOG, app))
    dialog.expect_rows(0, "an empty directory")

    # An empty password: the error box, and the fields keep what was typed.
    dialog.type_field("server", "10.1.2.3")
    dialog.type_field("port", "2200")
    dialog.type_field("user", "alice")
    dialog.click("add")
    x11.answer_box(x11.expect_box("错误", app, "不能添加不完整信息", "incomplete-account"), "Return")
    dialog.expect_fields("after the error box", "10.1.2.3", "2200", "alice", "")

    # Complete: stored without a question, the last item of the file and the last row.
    dialog.type_field("password", "pw1")
    dialog.click("add")
    records = [("10.1.2.3", "2200", "alice", "pw1")]
    wait_store(accounts, records, "Add of 10.1.2.3")
    dialog.expect_rows(1, "after the first Add", selected=[0])
    dialog.expect_fields("after the first Add", *records[0])
    dialog.expect_row(0, "the added account", *records[0])

    # A host name draws the prompt; No stores nothing. The numeric Add after it is the witness:
    # when its record is there, the answer No has been handled long before.
    dialog.type_field("server", "db.example")
    dialog.click("add")
    x11.answer_box(x11.expect_box("安全提示", app, PROMPT, "prompt-no"), "Escape")
    dialog.type_field("server", "10.9.9.9")
    dialog.click("add")
    records.append(("10.9.9.9", "2200", "alice", "pw1"))
    wait_store(accounts, records, "No to the prompt, then Add of 10.9.9.9")

    # Yes stores the server text as typed, as the last item and the last row.
    dialog.type_field("server", "db.example")
    dialog.click("add")
    x11.answer_box(x11.expect_box("安全提示", app, PROMPT, "prompt-yes"), "Return")
    records.append(("db.example", "2200", "alice", "pw1"))
    wait_store(accounts, records, "Yes to the prompt")
    dialog.expect_rows(3, "after Yes to the prompt", selected=[2])
    dialog.expect_row(2, "the account stored after Yes", *records[2])

    # An account typed in Chinese: its characters reach the file as UTF-8.
    for field, text in zip(("server", "port", "user", "password"), CHINESE):
        dialog.type_field(field, text)
    dialog.click("add")
    x11.answer_box(x11.expect_box("安全提示", app, PROMPT, "prompt-chinese"), "Return")
    records.append(CHINESE)
    wait_store(accounts, records, "Add of an account in Chinese")
    # The same characters, spelled out as UTF-8 bytes, in the item's lines of the file.
    item = (b"\t\t<hostname_>\xe8\xb7\xb3\xe6\x9d\xbf\xe6\x9c\xba.\xe5\x86\x85\xe7\xbd\x91</hostname_>\r\n"
            b"\t\t<port_>22</port_>\r\n"
            b"\t\t<username_>\xe7\xae\xa1\xe7\x90\x86\xe5\x91\x98</username_>\r\n"
            b"\t\t<password_>\xe5\xaf\x86\xe7\xa0\x81\xe7\x94\xb2\xe4\xb9\x99</password_>\r\n")
    data = (accounts / NAME).read_bytes()
    if item not in data:
        raise Failure("the Chinese account's UTF-8 bytes in private_ssh.xml", item, data[-600:])
    dialog.expect_rows(4, "after the Chinese account", selected=[3])
    dialog.expect_row(3, "the Chinese account", *CHINESE)
    x11.shot("four-accounts")

    # From the keyboard: Tab from the password field reaches Add, and Enter presses it; the
    # dialog stays open.
    dialog.type_field("server", "10.5.5.5")
    dialog.type_field("user", "bob")
    dialog.type_field("password", "pw5")
    x11.key("Tab", "Return")
    records.append(("10.5.5.5", "22", "bob", "pw5"))
    wait_store(accounts, records, "Tab from the password field, then Enter")
    x11.expect_running(app, "Enter on the Add button")
    dialog.expect_rows(5, "after Enter on the Add button", selected=[4])

    x11.key("Escape")
    x11.wait_exit(app, "the dialog after Esc")
    expect_only_store(accounts)

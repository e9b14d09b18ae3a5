"""Finding and sorting in a real window, driven with the pointer and the keyboard and read as a
person reads it (the list's rows and the count through the accessibility bus, the file on
disk): Ctrl+F and typing find by server, port and user name in any case, never by the
password, with the count of the rows shown; Delete on a found list and Modify on a sorted one
change the account clicked and no other; header clicks sort up, down and back to the file's
order; finding and sorting never write the file; Esc empties and hides the find field, and
only then ends the dialog."""
import pytest

from desktop import at
from session import DIALOG
from store import NAME, wait_store, write_store
from waiting import Failure

HEADINGS = "服务器\t端口\t用户名\t密码"
A = ("10.0.0.3", "22", "root", "a")
B = ("10.0.0.1", "2222", "deploy", "b")
C = ("10.0.0.2", "8080", "admin", "deploy-pw")
D = ("10.0.0.4", "23", "deploy", "d")
A2 = ("10.0.0.3", "22", "admin2", "a")


def expect_rows(s, app, rows, what):
    try:
        at(s, app, "wait-rows", DIALOG, lines=[HEADINGS] + ["\t".join(r) for r in rows])
    except Failure as failure:
        raise Failure(f"{what}: {failure}") from None


def expect_count(s, app, text, what):
    seen = [None]

    def look():
        seen[0] = [n for n in at(s, app, "names", DIALOG).split("\n") if n.startswith("label\t显示")]
        return True if seen[0] == [f"label\t{text}"] else None
    s.wait(f"{what}: the count beside the find field", look, text, lambda: seen[0])


def find(s, text):
    """Replaces the find field's text by typing, as a person does."""
    s.key("ctrl+a", "BackSpace")
    s.type(text)


@pytest.mark.parametrize("accessible", ["x11"], indirect=True)
def test_find_and_sort(accessible):
    s = accessible
    accounts = s.directory()
    write_store(accounts, [A, B, C, D])
    app = s.start(accounts, accounts)
    dialog = s.dialog(s.wait_window(DIALOG, app))
    expect_rows(s, app, [A, B, C, D], "at start")
    unchanged = (accounts / NAME).read_bytes()

    # Ctrl+F shows the find field with the focus in it; the list moves down to make room.
    s.key("ctrl+f")
    dialog.measure(find=True)
    find(s, "deploy")
    expect_rows(s, app, [B, D], "found by user, not by the password deploy-pw")
    expect_count(s, app, "显示 2 / 4", "found by user")
    for text, rows, what in (("808", [C], "by port"), ("10.0.0.4", [D], "by server"), ("ROOT", [A], "by user in capitals"),
                             ("a", [C], "by user, not by the passwords a")):
        find(s, text)
        expect_rows(s, app, rows, f"found {what}")
    expect_count(s, app, "显示 1 / 4", "found by one letter")
    if (accounts / NAME).read_bytes() != unchanged:
        raise Failure("finding changed private_ssh.xml", "the bytes it had at the start", "other bytes")

    # Delete on a found list: the row clicked, the second one shown, is D.
    find(s, "deploy")
    expect_rows(s, app, [B, D], "found again")
    dialog.expect_rows(2, "two found")
    dialog.click_row(1)
    dialog.expect_fields("after a click on the second row found", *D)
    dialog.click("delete")
    wait_store(accounts, [A, B, C], "Delete of the second row found")
    expect_rows(s, app, [B], "found after Delete")
    expect_count(s, app, "显示 1 / 3", "after Delete")
    after_delete = (accounts / NAME).read_bytes()

    # Esc in the find field empties and hides it; the dialog stays.
    dialog.click_field("find")
    s.key("Escape")
    expect_rows(s, app, [A, B, C], "after Esc in the find field")
    s.expect_running(app, "after Esc in the find field")
    dialog.measure()

    # Header clicks: by port up, then down; Modify on the sorted list changes the row clicked
    # (A, now the last shown) and moves it to the end of the file, where the sort shows it.
    p = dialog.expect_rows(3, "the whole list again")
    port_header = (p.client_left + p.column_lines[0] + 12, p.rows_top - 6)
    # Two clicks on the same spot in quick succession are a double click, which is not a second
    # click on the header: each click lands a few pixels beside the one before.
    beside = (port_header[0] + 12, port_header[1])
    s.click_at(*port_header)
    expect_rows(s, app, [A, B, C], "sorted by port")
    s.click_at(*beside)
    expect_rows(s, app, [C, B, A], "sorted by port, descending")
    if (accounts / NAME).read_bytes() != after_delete:
        raise Failure("sorting changed private_ssh.xml", "the bytes it had after Delete", "other bytes")
    dialog.click_row(2)
    dialog.expect_fields("after a click on the last row sorted", *A)
    dialog.type_field("user", "admin2")
    dialog.click("modify")
    wait_store(accounts, [B, C, A2], "Modify of the last row sorted")
    expect_rows(s, app, [C, B, A2], "still sorted after Modify")

    # The third click brings back the file's order.
    s.click_at(*port_header)
    expect_rows(s, app, [B, C, A2], "the file's order after the third click")

    s.key("Escape")
    s.wait_exit(app, "the dialog after Esc")

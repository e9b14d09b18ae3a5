"""The window made larger in a real window: the list shows more rows, the fields and buttons
are where the program put them (an account typed and added there lands in the file), and the
next start opens at that size, sorted as the list was when the window closed."""
from session import DIALOG
from store import wait_store, write_store
from waiting import Failure

# Sixty accounts, more than the larger window shows, the ports falling: sorted by port, the last comes first.
ACCOUNTS = [(f"10.0.1.{i}", str(3000 - i), f"user{i}", f"pw{i}") for i in range(60)]
ADDED = ("10.0.2.1", "2200", "added", "pw")


def rows_shown(x11, dialog, what):
    """The rows drawn in the list, once two screenshots in a row agree: the window is drawn a
    moment after it is shown or resized."""
    last = [None]

    def look():
        rows = dialog.measure_list(what).rows
        settled = rows if rows and rows == last[0] else None
        last[0] = rows
        return settled
    return x11.wait(f"{what}: the rows drawn", look, "the same rows twice", lambda: last[0], poll=0.25)


def test_window_size(x11):
    accounts = x11.directory()
    write_store(accounts, ACCOUNTS)
    app = x11.start(accounts, accounts)
    window = x11.wait_window(DIALOG, app)
    dialog = x11.dialog(window)
    first = dialog.g
    seen = rows_shown(x11, dialog, "at its first size")
    if not 0 < seen < len(ACCOUNTS):
        raise Failure("rows shown at the first size", f"some of {len(ACCOUNTS)}", seen)

    width, height = first.width + 300, first.height + 400
    x11.xdotool("windowsize", window, width, height)
    x11.wait("the window at its new size", lambda: True if (x11.geometry(window).width, x11.geometry(window).height)
             == (width, height) else None, f"{width} x {height}", lambda: x11.geometry(window))
    dialog.measure()
    more = rows_shown(x11, dialog, "larger")
    if more <= seen:
        raise Failure("rows shown in the larger window", f"more than {seen}", more)
    # Where the port column's header is; measured while no row is selected (the Add below
    # selects the account it stores).
    p = dialog.measure_list("the larger list")

    # The fields and buttons where the program says they are at this size.
    for field, text in zip(("server", "port", "user", "password"), ADDED):
        dialog.type_field(field, text)
    dialog.click("add")
    wait_store(accounts, ACCOUNTS + [ADDED], "Add in the larger window")

    # Sorted by port, then closed.
    x11.click_at(p.client_left + p.column_lines[0] + 12, p.rows_top - 6)
    x11.key("Escape")
    x11.wait_exit(app, "the dialog after Esc")

    again = x11.start(accounts, accounts)
    window = x11.wait_window(DIALOG, again)
    g = x11.geometry(window)
    if (g.width, g.height) != (width, height):
        raise Failure("the size of the window at the next start", f"{width} x {height}", f"{g.width} x {g.height}")
    dialog = x11.dialog(window)
    if rows_shown(x11, dialog, "at the next start") != more:
        raise Failure("rows shown at the next start", more, dialog.picture.rows)
    dialog.click_row(0)
    dialog.expect_fields("the lowest port first, as sorted when the window closed", *ADDED)
    x11.key("Escape")
    x11.wait_exit(again, "the second dialog after Esc")

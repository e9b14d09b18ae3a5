"""One instance per user and logon session: a second one shows the "Error" box and ends after
OK, the first goes on unchanged, whether or not the launcher passed XDG_SESSION_ID; once the
first has ended (close button, Esc) a new one starts; an instance with a
guard of its own (its own runtime directory) runs meanwhile."""
from session import DIALOG, SCREEN_H, SCREEN_W
from store import NAME, read_store, write_store
from waiting import Failure

RUNNING = "已经有一个实例在运行"


def test_single_instance(x11):
    accounts = x11.directory()
    before = write_store(accounts, [("10.0.0.1", "22", "root", "toor")]).read_bytes()

    def expect_file_untouched(what):
        if (accounts / NAME).read_bytes() != before:
            raise Failure(f"{what}: private_ssh.xml changed", "the bytes it had at the start", read_store(accounts))

    def second_instance(label, env=None):
        """Another launch in the same session: only the box, which ends it after OK."""
        other = x11.start(accounts, accounts, env=env)
        box = x11.expect_box("Error", other, RUNNING, label)
        x11.expect_no_window(DIALOG, other)
        x11.answer_box(box, "Return")
        x11.wait_exit(other, f"the instance of {label}, after OK")

    # The first instance shows its dialog, centred on the screen. Without a window manager Qt
    # still leaves room for the title bar and borders one would add, so the window itself sits
    # a little above and left of the middle.
    first = x11.start(accounts, accounts)
    window = x11.wait_window(DIALOG, first)
    g = x11.geometry(window)
    dx, dy = g.x + g.width // 2 - SCREEN_W // 2, g.y + g.height // 2 - SCREEN_H // 2
    if not (-32 <= dx <= 32 and -64 <= dy <= 32):
        raise Failure("the dialog is not centred on the screen", "its middle within a title bar of the screen's",
                      f"its middle {dx},{dy} pixels off")
    dialog = x11.dialog(window)
    dialog.expect_fields("fields of a new dialog", "", "22", "", "")
    x11.shot("first-instance")

    # What a window manager would show: a window that can be made larger but not smaller than it
    # opens, with the program's icon in the two sizes that title bars and task bars use.
    hints = x11.run("xprop", "-id", window, "WM_NORMAL_HINTS", "_NET_WM_ICON")
    for expected in (f"program specified minimum size: {g.width} by {g.height}", "Icon (32 x 32):", "Icon (16 x 16):"):
        if expected not in hints:
            raise Failure("the dialog's window properties", expected,
                          [line for line in hints.splitlines() if "size" in line or "Icon" in line])
    if f"program specified maximum size: {g.width} by {g.height}" in hints:
        raise Failure("the dialog's window properties", "no maximum size", "its first size as the maximum")

    second_instance("second-instance")

    # The first goes on as it was: same window, same place, same fields, nothing written.
    x11.expect_running(first, "the first instance after the second one ended")
    if window not in x11.windows(DIALOG, first):
        raise Failure("the first instance's dialog after the second one ended", f"window {window} shown",
                      x11.visible_titles())
    if x11.geometry(window) != g:
        raise Failure("the first dialog moved or changed size", g, x11.geometry(window))
    dialog.expect_fields("fields of the first dialog after the second instance", "", "22", "", "")
    expect_file_untouched("after the second instance")

    # Launchers start the program with XDG_SESSION_ID, without it or with another value: it is
    # the same user in the same logon session, so the same box.
    second_instance("no-session-variable", env={"XDG_SESSION_ID": None})
    second_instance("other-session-variable", env={"XDG_SESSION_ID": x11.env["XDG_SESSION_ID"] + "-other"})
    x11.expect_running(first, "the first instance after the other launches")

    # An instance with a guard of its own (a runtime directory of its own) runs beside the first.
    other = x11.start(accounts, accounts, env={"XDG_RUNTIME_DIR": str(x11.runtime_dir("runtime-other"))})
    x11.wait_window(DIALOG, other)
    x11.expect_no_window("Error", other)
    x11.key("Escape")
    x11.wait_exit(other, "the instance with its own guard, after Esc")

    # The close button ends the first; nothing is written on the way out.
    x11.close(window)
    x11.wait_exit(first, "the first instance after its close button")
    expect_file_untouched("after the close button")

    # The guard is free again: a new instance shows its dialog; Esc ends it.
    third = x11.start(accounts, accounts)
    x11.wait_window(DIALOG, third)
    x11.expect_no_window("Error", third)
    x11.key("Escape")
    x11.wait_exit(third, "an instance started after the first ended, after Esc")

    # And again; Enter in an edit field keeps the dialog, and Esc ends it.
    fourth = x11.start(accounts, accounts)
    dialog = x11.dialog(x11.wait_window(DIALOG, fourth))
    dialog.click_field("server")
    x11.key("Return")
    dialog.read_field("server")  # the window still answers
    x11.expect_running(fourth, "an instance after Enter in the server field")
    x11.key("Escape")
    x11.wait_exit(fourth, "an instance after Enter in the server field, then Esc")
    expect_file_untouched("at the end")

"""The program as the Debian package installs it: started from the menu's command on a
directory, it shows its dialog with the directory's accounts and the program's icon, and ends
with status 0 when the dialog is closed. Run by scripts/package-test.sh with
--program=/usr/bin/marrowfeld once the package is installed (not by CTest, which tests the
build, not the machine)."""
from session import DIALOG
from store import write_store
from waiting import Failure


def test_installed_program(x11):
    accounts = x11.directory()
    account = ("10.0.0.1", "22", "root", "toor")
    write_store(accounts, [account])
    app = x11.start(accounts, accounts)
    window = x11.wait_window(DIALOG, app)
    dialog = x11.dialog(window)
    dialog.expect_rows(1, "the installed program on one account")
    g = dialog.g
    picture = x11.artefacts / "installed-dialog.png"
    x11.run("convert", str(x11.last_shot), "-crop", f"{g.width}x{g.height}+{g.x}+{g.y}", "+repage", str(picture))
    x11.log(f"dialog screenshot: {picture}")
    icon = x11.run("xprop", "-id", window, "_NET_WM_ICON")
    if "Icon (32 x 32):" not in icon:
        raise Failure("the installed program's window icon", "a 32 x 32 icon", icon.splitlines()[:1])
    dialog.expect_row(0, "the installed program's row", *account)
    x11.close(window)
    x11.wait_exit(app, "the installed program after its dialog was closed")

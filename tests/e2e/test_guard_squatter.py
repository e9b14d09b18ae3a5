"""Another local user who binds every abstract socket name the single-instance guard has used
or could use for us stops no instance: the program shows its dialog, with its runtime
directory (where no other user can reach the guard) and without one (where a name held by
another user is no running instance)."""
import os
import re
import subprocess
from pathlib import Path

from session import DIALOG
from store import write_store
from waiting import Failure

HERE = Path(__file__).resolve().parent


def test_guard_squatter(x11):
    accounts = x11.directory()
    write_store(accounts, [("10.0.0.1", "22", "root", "toor")])

    # The squatter runs as nobody; its input stays open until the test ends.
    try:
        audit = Path("/proc/self/sessionid").read_text().strip()
    except OSError:
        audit = "none"
    out = x11.work / "squatter.out"
    with open(out, "wb") as log:
        squatter = subprocess.Popen(["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", "/usr/bin/python3",
                                     str(HERE / "squatter.py"), audit, str(os.getuid()), "0"],
                                    stdin=subprocess.PIPE, stdout=log, stderr=subprocess.STDOUT)
    x11.helpers.append(squatter)

    def ready():
        text = out.read_text()
        if text.startswith("ready"):
            return text
        if squatter.poll() is not None:
            raise Failure("the squatter ended before it was ready", seen=text)
        return None
    text = x11.wait("the squatter as nobody getting ready", ready)
    if not re.match(r"ready [1-9]", text):
        raise Failure("the squatter holds no name", "ready N, N > 0", text)
    x11.log(f"squatter as nobody: {text.strip()}")

    # With the runtime directory.
    first = x11.start(accounts, accounts)
    x11.wait_window(DIALOG, first)
    x11.expect_no_window("Error", first)
    x11.key("Escape")
    x11.wait_exit(first, "the instance with a runtime directory, after Esc")

    # Without one (and with no /run/user/<uid> of ours, the guard is the abstract name).
    second = x11.start(accounts, accounts, env={"XDG_RUNTIME_DIR": None})
    x11.wait_window(DIALOG, second)
    x11.expect_no_window("Error", second)
    x11.key("Escape")
    x11.wait_exit(second, "the instance without a runtime directory, after Esc")
    if not Path(f"/run/user/{os.getuid()}").is_dir():
        said = second.output()
        if not any("running without a single-instance guard: " in line and "held by user id 65534" in line
                   for line in said.splitlines()):
            raise Failure("what the program said about its guard", "that another user holds the name", said)
    squatter.stdin.close()

"""A crash of the running program, with the accounts loaded, leaves no core file behind: not in
the accounts directory (its working directory, where this system writes core files), even when
it was started with no limit on their size."""
import os
import resource
import signal
import subprocess
from pathlib import Path

from session import DIALOG
from store import expect_only_store, write_store
from waiting import Failure


def no_core_limit():
    resource.setrlimit(resource.RLIMIT_CORE, (resource.RLIM_INFINITY, resource.RLIM_INFINITY))


def test_crash_no_core(x11):
    accounts = x11.directory()
    write_store(accounts, [("10.0.0.1", "22", "root", "secret-password")])
    # The sanitizer build turns core files off by itself; here that is left to the program.
    asan = x11.env.get("ASAN_OPTIONS")
    asan = f"{asan}:disable_coredump=0" if asan else "disable_coredump=0"

    # A process that does not protect itself, in the same place and with the same limit: it
    # shows whether this system writes core files at all, and where.
    control = x11.directory("control")
    sleeper = subprocess.Popen(["sleep", "60"], cwd=control, preexec_fn=no_core_limit)
    x11.helpers.append(sleeper)
    x11.wait("the control process to start", lambda: True if Path(f"/proc/{sleeper.pid}/exe").exists() and
             os.readlink(f"/proc/{sleeper.pid}/exe").endswith("sleep") else None)
    sleeper.send_signal(signal.SIGABRT)
    sleeper.wait(timeout=30)
    left = sorted(p.name for p in control.iterdir())
    if left:
        x11.log(f"control: an unprotected process left {left}")
    else:
        pattern = Path("/proc/sys/kernel/core_pattern").read_text().strip()
        x11.log(f"control: this system writes no core file into the working directory ({pattern}); "
                "the limit is checked all the same")

    app = x11.start(accounts, accounts, env={"ASAN_OPTIONS": asan}, preexec=no_core_limit)
    x11.wait_window(DIALOG, app)
    limit = next(line.split()[4:6] for line in Path(f"/proc/{app.pid}/limits").read_text().splitlines()
                 if line.startswith("Max core file size"))
    if limit != ["0", "0"]:
        raise Failure("the running program's core file limit", ["0", "0"], limit)

    app.popen.send_signal(signal.SIGABRT)
    x11.wait("the program to end after SIGABRT", lambda: True if not app.alive() else None)
    if app.status != -signal.SIGABRT:
        raise Failure("the program after SIGABRT", "killed by SIGABRT", f"status {app.status}")
    expect_only_store(accounts)

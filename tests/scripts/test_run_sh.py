"""scripts/run.sh as a user types it: from any directory, with a directory relative to where
they stand, and with one clear line for what it cannot start the program on, before anything
is installed or built (so these cases never build)."""
import os
import subprocess
from pathlib import Path

import pytest

RUN = Path(__file__).resolve().parents[2] / "scripts" / "run.sh"


def run(cwd, *args):
    env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
    return subprocess.run([str(RUN), *args], cwd=cwd, env=env, capture_output=True, text=True, timeout=60)


def test_a_relative_directory_is_taken_from_where_the_user_stands(tmp_path):
    (tmp_path / "accts").mkdir()
    done = run(tmp_path, "accts")
    # Without a display it stops before building, and names the directory it would use.
    assert done.returncode == 1
    assert done.stdout == ""
    assert done.stderr.splitlines() == [
        f"{RUN}: no display: run this from a desktop session, or on a virtual one: xvfb-run -a {RUN} {tmp_path / 'accts'}"]


@pytest.mark.parametrize("name, make, line", [
    ("missing", None, "there is no directory missing"),
    ("file", lambda p: p.write_text("x"), "file is not a directory"),
])
def test_what_is_no_directory_gets_one_line(tmp_path, name, make, line):
    if make:
        make(tmp_path / name)
    done = run(tmp_path, name)
    assert done.returncode == 2
    assert done.stdout == ""
    assert done.stderr.splitlines() == [f"{RUN}: {line}"]


def test_a_directory_that_cannot_be_entered_gets_one_line(tmp_path):
    locked = tmp_path / "locked"
    locked.mkdir(mode=0o700)
    os.chmod(tmp_path, 0o755)  # pytest makes it 0700: the user must reach "locked" to be refused by it
    # Root enters every directory: an ordinary user is refused, as the user would be.
    done = subprocess.run(["setpriv", "--reuid=65534", "--regid=65534", "--clear-groups", str(RUN), "locked"],
                          cwd=tmp_path, capture_output=True, text=True, timeout=60,
                          env={k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")})
    assert done.returncode == 2
    assert done.stderr.splitlines() == [f"{RUN}: the directory locked cannot be entered"]


def test_without_exactly_one_argument_it_says_how_to_call_it(tmp_path):
    for args in ([], ["a", "b"]):
        done = run(tmp_path, *args)
        assert done.returncode == 2
        assert done.stderr.splitlines() == [f"usage: {RUN} DIRECTORY"]

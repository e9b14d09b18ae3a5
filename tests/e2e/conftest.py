"""Fixtures of the real-window tests: a display of the test's own (Xvfb, or weston headless),
with its work directory, runtime directory and the program's processes; at the end whatever
still runs is stopped, and on a failure the screen is kept as an artefact.

Options: --program PATH (the program to test), --geometry-tool PATH (the build's dialog_geometry),
--activation-token-tool PATH (the build's activation_token), --artefacts DIR (screenshots). CTest
passes them all; see CMakeLists.txt."""
import re
import sys
from pathlib import Path

import pytest

sys.path.insert(0, str(Path(__file__).resolve().parent))

from desktop import SwaySession, WaylandSession, begin_accessibility  # noqa: E402
from x11 import X11Session  # noqa: E402


def pytest_addoption(parser):
    group = parser.getgroup("marrowfeld", "the real-window tests")
    group.addoption("--program", help="the program to test, e.g. build/app/marrowfeld")
    group.addoption("--geometry-tool", help="the build's dialog_geometry, e.g. build/tests/e2e/dialog_geometry")
    group.addoption("--activation-token-tool", help="the build's activation_token, e.g. build/tests/e2e/activation_token")
    group.addoption("--artefacts", default="artefacts", help="where screenshots are kept")


@pytest.hookimpl(hookwrapper=True)
def pytest_runtest_makereport(item, call):
    outcome = yield
    report = outcome.get_result()
    setattr(item, f"report_{report.when}", report)


def _option(request, name):
    value = request.config.getoption(name)
    if not value:
        pytest.fail(f"--{name.replace('_', '-')} is needed: run the tests through CTest or pass it")
    return value


def _name(request):
    """The test's name for its artefacts: the function without test_, and the case."""
    name = request.node.name.removeprefix("test_").replace("_", "-")
    return re.sub(r"[^A-Za-z0-9.-]+", "-", name).strip("-")


def _session(request, kind, accessibility=False):
    name = _name(request)
    program = _option(request, "program")
    artefacts = request.config.getoption("artefacts")
    if kind in ("x11", "x11-managed"):
        session = X11Session(name, program, artefacts, _option(request, "geometry_tool"), managed=kind == "x11-managed")
    elif kind == "sway":
        session = SwaySession(name, program, artefacts, _option(request, "activation_token_tool"))
    else:
        session = WaylandSession(name, program, artefacts)
    try:
        session.begin()
        if accessibility:
            begin_accessibility(session)
    except BaseException:
        session.finish()
        raise
    return session


def _end(request, session):
    """Reports a failure with the screen and the program's output, then stops everything."""
    call = getattr(request.node, "report_call", None)
    if call is not None and call.failed:
        lines = []
        shot = session.artefacts / f"{session.name}-failure.png"
        try:
            if session.screenshot(shot):
                lines.append(f"screenshot at failure: {shot}")
        except Exception as error:  # the display may be what failed; say so and go on
            lines.append(f"no screenshot at failure: {error}")
        if getattr(session, "last_shot", None):
            lines.append(f"last screenshot before it: {session.last_shot}")
        lines += session.report_failure()
        print("\n".join(lines), flush=True)
    still = session.finish()
    if still and (call is None or call.passed):
        pytest.fail(f"the program still ran at the end of the test: process(es) {', '.join(str(p.pid) for p in still)}")


@pytest.fixture
def x11(request):
    """The program's own Xvfb display and directories."""
    session = _session(request, "x11")
    yield session
    _end(request, session)


@pytest.fixture
def x11_managed(request):
    """The program's own Xvfb display with a window manager (openbox) that stacks, focuses and
    decorates windows, and its directories."""
    session = _session(request, "x11-managed")
    yield session
    _end(request, session)


@pytest.fixture
def wayland_accessible(request):
    """The program's own headless Wayland compositor and directories, with a private
    accessibility bus to drive it through."""
    session = _session(request, "wayland", accessibility=True)
    yield session
    _end(request, session)


@pytest.fixture
def sway_accessible(request):
    """The program's own headless sway, which honours activation tokens, with a private
    accessibility bus to drive it through."""
    session = _session(request, "sway", accessibility=True)
    yield session
    _end(request, session)


@pytest.fixture
def accessible(request):
    """A display of the case's kind ("x11" or "wayland", the test's parameter) with a private
    accessibility bus."""
    session = _session(request, request.param, accessibility=True)
    yield session
    _end(request, session)

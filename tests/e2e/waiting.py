"""The one bounded wait of the real-window tests, and the failure it raises."""
import os
import time

# Generous bounds: the machine may be busy with other builds and tests.
TIMEOUT = float(os.environ.get("E2E_TIMEOUT", "40"))  # seconds for a window, an exit, a file
POLL = 0.1                                              # seconds between two looks


class Failure(AssertionError):
    """A check of a real-window test that did not hold: what, what was expected, what was seen."""

    def __init__(self, what, expected=None, seen=None):
        text = what
        if expected is not None:
            text += f"\n  expected: {expected}"
        if seen is not None:
            text += f"\n  seen:     {seen}"
        super().__init__(text)


def wait_until(what, look, expected=None, seen=None, timeout=TIMEOUT, poll=POLL):
    """Calls look() until it returns something other than None, and returns that. Bounded in
    time (timeout seconds) and in count (timeout / poll looks, plus one). look() may raise
    Failure to stop at once; seen() describes, at the end, what was there instead."""
    deadline = time.monotonic() + timeout
    for _ in range(int(timeout / poll) + 1):
        found = look()
        if found is not None:
            return found
        if time.monotonic() > deadline:
            break
        time.sleep(poll)
    raise Failure(f"{what}: not within {timeout:g}s", expected, seen() if seen else None)

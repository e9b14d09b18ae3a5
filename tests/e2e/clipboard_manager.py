"""A clipboard manager for the tests, as desktops run one: it owns the CLIPBOARD_MANAGER
selection, and when a program that ends asks it to keep the clipboard (SAVE_TARGETS), it reads
the clipboard's text from that program and appends it to a file, one repr() per line, then says
it is done. Nothing else of a real manager: no history, no serving of what it kept.

Usage: clipboard_manager.py FILE SECONDS (it ends after that many seconds)."""
import select
import sys
import time

from Xlib import X, display
from Xlib.protocol import event


def fetch(d, window, clipboard, target, prop, deadline):
    """The clipboard's text from its owner, or None."""
    window.convert_selection(clipboard, target, prop, X.CurrentTime)
    d.flush()
    while time.monotonic() < deadline:
        while d.pending_events():
            e = d.next_event()
            if e.type == X.SelectionNotify and e.requestor == window:
                if e.property == X.NONE:
                    return None
                value = window.get_full_property(prop, X.AnyPropertyType)
                return value.value.decode(errors="replace") if value else None
        select.select([d.fileno()], [], [], 0.1)
    return None


def main():
    out, seconds = sys.argv[1], float(sys.argv[2])
    deadline = time.monotonic() + seconds
    d = display.Display()
    window = d.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
    manager, clipboard = d.intern_atom("CLIPBOARD_MANAGER"), d.intern_atom("CLIPBOARD")
    utf8, prop = d.intern_atom("UTF8_STRING"), d.intern_atom("MARROWFELD_TEST_KEPT")
    window.set_selection_owner(manager, X.CurrentTime)
    if d.get_selection_owner(manager) != window:
        sys.exit("clipboard_manager: could not own CLIPBOARD_MANAGER")
    print("ready", flush=True)
    while time.monotonic() < deadline:
        select.select([d.fileno()], [], [], 0.1)
        while d.pending_events():
            e = d.next_event()
            if e.type != X.SelectionRequest or e.selection != manager:
                continue
            text = fetch(d, window, clipboard, utf8, prop, min(deadline, time.monotonic() + 5))
            with open(out, "a") as kept:
                kept.write(repr(text) + "\n")
            done = event.SelectionNotify(time=e.time, requestor=e.requestor, selection=e.selection, target=e.target,
                                         property=e.property)
            e.requestor.send_event(done)
            d.flush()


if __name__ == "__main__":
    main()

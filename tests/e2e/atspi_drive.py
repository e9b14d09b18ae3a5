"""Drives and reads the program's windows through the accessibility bus only, as a screen
reader or a person using one would: controls are found by their accessible names, typed into
through the EditableText interface, pressed through their Action, and the list is read through
its Table interface. Works the same on X11 and on Wayland, where no other input can be sent.

Usage: atspi_drive.py PID COMMAND [ARG...]; PID is the program's process. Commands:
  titles                        prints the titles of the windows shown (PID 0: of every program)
  window TITLE                  waits until the process shows a window TITLE
  no-window TITLE               the process shows no window TITLE now
  wait-gone TITLE               waits until the process shows no window TITLE
  names TITLE                   prints "role<TAB>name" of every control of the window
  set TITLE FIELD TEXT          replaces the text of the edit field named FIELD, reads it back
  field TITLE FIELD             prints the text of the edit field named FIELD
  press TITLE BUTTON            presses the push button named BUTTON
  rows TITLE                    prints the list's column headings, then its rows (tab-separated)
  wait-rows TITLE               waits until "rows TITLE" would print the lines on stdin
  box-text TITLE                prints the text of the message box TITLE
  menu-entries                  prints "listening", then waits until an entry of a menu of the
                                process gets the focus (the caller moves it, e.g. with Down);
                                prints the names of that menu's entries
  close TITLE                   closes the window through its Close action (its title bar's button)
Every wait is bounded (E2E_TIMEOUT seconds, 40 if unset). Failures end with status 1 and say
what was expected and what was seen.
"""

import sys

import pyatspi

from waiting import TIMEOUT, Failure, wait_until


def bounded(what, look):
    """wait_until, where a look that fails because the tree changed while it was read counts as
    nothing found yet."""
    last_error = []

    def tolerant():
        try:
            return look()
        except Failure:
            raise
        except Exception as error:
            last_error[:] = [error]
            return None
    return wait_until(what, tolerant, seen=lambda: f"last error: {last_error[0]}" if last_error else None)


def children(node):
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield child


def applications(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    return [app for app in children(desktop) if pid == 0 or app.get_process_id() == pid]


def application(pid):
    found = applications(pid)
    return found[0] if found else None


def showing(node):
    return node.getState().contains(pyatspi.STATE_SHOWING)


def windows(pid):
    app = application(pid)
    return [w for w in children(app) if showing(w)] if app is not None else []


def window(pid, title):
    def look():
        found = [w for w in windows(pid) if w.name == title]
        if len(found) > 1:
            raise Failure(f"{len(found)} windows \"{title}\" of process {pid}, expected one")
        return found[0] if found else None
    try:
        return bounded(f"a window \"{title}\" of process {pid}", look)
    except Failure as failure:
        seen = ", ".join(f"\"{w.name}\"" for w in windows(pid)) or "none"
        raise Failure(f"{failure}; its windows: {seen}") from None


def descendants(node, depth=0):
    for child in children(node):
        yield child
        if depth < 8 and child.getRole() != pyatspi.ROLE_TABLE:
            yield from descendants(child, depth + 1)


def control(win, role, name):
    found = [c for c in descendants(win) if c.getRole() == role and c.name == name]
    if len(found) != 1:
        names = [f"{c.getRoleName()} \"{c.name}\"" for c in descendants(win)]
        raise Failure(f"{len(found)} controls of role {role_name(role)} named \"{name}\" "
                      f"in \"{win.name}\", expected one; the window holds: {', '.join(names)}")
    return found[0]


def role_name(role):
    return pyatspi.Atspi.role_get_name(role)


def text_of(node):
    text = node.queryText()
    return text.getText(0, text.characterCount)


def do_action(node, action_name):
    action = node.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    if action_name not in names:
        raise Failure(f"\"{node.name}\" offers no action {action_name}, only {names}")
    if not action.doAction(names.index(action_name)):
        raise Failure(f"the action {action_name} of \"{node.name}\" was refused")


def the_table(win):
    tables = [c for c in descendants(win) if c.getRole() == pyatspi.ROLE_TABLE]
    if len(tables) != 1:
        raise Failure(f"{len(tables)} tables in \"{win.name}\", expected one")
    return tables[0]


def rows(win):
    table = the_table(win).queryTable()
    lines = ["\t".join(table.getColumnDescription(c) for c in range(table.nColumns))]
    for r in range(table.nRows):
        lines.append("\t".join(table.getAccessibleAt(r, c).name for c in range(table.nColumns)))
    return lines


def box_text(win):
    """The message text of a box: the text of its labels, which must also be the description
    of the box itself, what a screen reader reads out with the caption when the box opens."""
    labels = [c for c in descendants(win) if c.getRole() == pyatspi.ROLE_LABEL and c.name]
    if not labels:
        raise Failure(f"the box \"{win.name}\" exposes no text; it holds "
                      + ", ".join(f"{c.getRoleName()} \"{c.name}\"" for c in descendants(win)))
    text = "\n".join(c.name for c in labels)
    if win.description != text:
        raise Failure(f"the box \"{win.name}\" is described as \"{win.description}\", its text is \"{text}\"")
    return text


def menu_entries(pid):
    """The names of the entries of the first menu of the process one of whose entries gets the
    focus. A pop-up menu is no child of its application on the bus: it is found through the
    event that its focused entry sends."""
    from gi.repository import GLib
    found = []

    def focused(event):
        source = event.source
        if event.detail1 != 1 or source is None or source.getRole() != pyatspi.ROLE_MENU_ITEM:
            return
        if source.get_process_id() != pid or found:
            return
        found.extend(e.name for e in children(source.parent) if e.getRole() != pyatspi.ROLE_SEPARATOR)
        pyatspi.Registry.stop()

    def give_up():
        pyatspi.Registry.stop()
        return False
    pyatspi.Registry.registerEventListener(focused, "object:state-changed:focused")
    print("listening", flush=True)
    GLib.timeout_add(int(TIMEOUT * 1000), give_up)
    pyatspi.Registry.start()
    if not found:
        raise Failure(f"no entry of a menu of process {pid} got the focus within {TIMEOUT:g}s")
    return found


def run(pid, command, args):
    if command == "titles":
        print(" ".join(f"\"{w.name}\"" for app in applications(pid) for w in children(app) if showing(w)) or "none")
    elif command == "window":
        window(pid, args[0])
    elif command == "no-window":
        seen = [w.name for w in windows(pid) if w.name == args[0]]
        if seen:
            raise Failure(f"process {pid} shows a window \"{args[0]}\", expected none")
    elif command == "wait-gone":
        bounded(f"the window \"{args[0]}\" of process {pid} to close",
                lambda: True if not [w for w in windows(pid) if w.name == args[0]] else None)
    elif command == "names":
        for c in descendants(window(pid, args[0])):
            print(f"{c.getRoleName()}\t{c.name}")
    elif command == "set":
        title, name, wanted = args
        field = control(window(pid, title), pyatspi.ROLE_TEXT, name)
        if not field.queryEditableText().setTextContents(wanted):
            raise Failure(f"the field \"{name}\" refused the text \"{wanted}\"")
        bounded(f"the field \"{name}\" reading back \"{wanted}\"",
                lambda: True if text_of(field) == wanted else None)
    elif command == "field":
        print(text_of(control(window(pid, args[0]), pyatspi.ROLE_TEXT, args[1])))
    elif command == "press":
        do_action(control(window(pid, args[0]), pyatspi.ROLE_PUSH_BUTTON, args[1]), "Press")
    elif command == "rows":
        print("\n".join(rows(window(pid, args[0]))))
    elif command == "wait-rows":
        win = window(pid, args[0])
        wanted = sys.stdin.read().rstrip("\n").split("\n")
        seen = []

        def look():
            seen[:] = rows(win)
            return True if seen == wanted else None
        try:
            bounded("the list's rows", look)
        except Failure as failure:
            raise Failure(f"{failure}: expected\n" + "\n".join(wanted) + "\nseen\n" + "\n".join(seen)) from None
    elif command == "box-text":
        print(box_text(window(pid, args[0])))
    elif command == "menu-entries":
        print("\n".join(menu_entries(pid)))
    elif command == "close":
        do_action(window(pid, args[0]), "Close")
    else:
        raise Failure(f"unknown command {command}")


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        run(int(sys.argv[1]), sys.argv[2], sys.argv[3:])
    except Failure as failure:
        print(f"atspi: {failure}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())

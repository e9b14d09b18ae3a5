"""The program on its own Xvfb display, driven with xdotool as a person drives it: the pointer,
the keyboard and the clipboard. Every wait is bounded; screenshots are kept as artefacts."""
import ctypes
import ctypes.util
import json
import re
import shutil
import subprocess
import time
from dataclasses import dataclass

import list_picture
from session import SCREEN_H, SCREEN_W, Failure, Session, UnwantedWindow
from waiting import POLL

TOOLS = ["Xvfb", "xdotool", "xwininfo", "xprop", "import", "convert", "xclip"]
# The window manager of the tests that need one: it stacks and focuses windows as a desktop's
# does, refusing activations that come with an old user time.
WINDOW_MANAGER = "openbox"


@dataclass(frozen=True)
class Geometry:
    x: int
    y: int
    width: int
    height: int


class X11Session(Session):
    def __init__(self, name, program, artefacts, geometry_tool, managed=False):
        super().__init__(name, program, artefacts)
        self.managed = managed
        missing = [t for t in TOOLS + ([WINDOW_MANAGER] if managed else []) if not shutil.which(t)]
        if missing:
            raise Failure(f"{', '.join(missing)} missing: install the test tools with scripts/deps.sh test")
        self.geometry_tool = geometry_tool
        self.step = 0
        self.last_shot = None
        self.marks = 0
        self.env["QT_QPA_PLATFORM"] = "xcb"

    def begin(self):
        # Xvfb picks a free display itself and writes its number once it accepts clients.
        display_file = self.work / "display"
        with open(display_file, "wb") as out:
            xvfb = self.service(["Xvfb", "-displayfd", "1", "-screen", "0", f"{SCREEN_W}x{SCREEN_H}x24",
                                 "-dpi", "96", "-nolisten", "tcp", "-noreset"], "xvfb.log", stdout=out)

        def look():
            if display_file.read_text().strip():
                return display_file.read_text().split()[0]
            if xvfb.poll() is not None:
                raise Failure("Xvfb ended at start-up", seen=(self.work / "xvfb.log").read_text())
            return None
        number = self.wait("Xvfb's display number", look)
        self.env["DISPLAY"] = f":{number}"
        self.log(f"display {self.env['DISPLAY']}, work directory {self.work}")
        if self.managed:
            self._start_window_manager()

    def _start_window_manager(self):
        manager = self.service([WINDOW_MANAGER, "--sm-disable"], "window-manager.log")

        def look():
            if "window id #" in self.run("xprop", "-root", "_NET_SUPPORTING_WM_CHECK", check=False):
                return True
            if manager.poll() is not None:
                raise Failure(f"{WINDOW_MANAGER} ended at start-up", seen=(self.work / "window-manager.log").read_text())
            return None
        self.wait(f"{WINDOW_MANAGER} managing the display", look)

    # Tools ---------------------------------------------------------------------------------

    def run(self, *argv, check=True, timeout=60, input=None):
        """Runs an X client on this display; its standard output."""
        done = subprocess.run(argv, env=self.env, capture_output=True, timeout=timeout, input=input, check=False)
        if check and done.returncode != 0:
            raise Failure(f"{' '.join(argv)} failed with status {done.returncode}", seen=done.stderr.decode(errors="replace"))
        return done.stdout.decode(errors="replace")

    def xdotool(self, *args, check=True):
        return self.run("xdotool", *map(str, args), check=check)

    def key(self, *keys):
        self.xdotool("key", "--clearmodifiers", *keys)

    def type(self, text, delay=40):
        self.xdotool("type", "--delay", delay, "--", text)

    def shot(self, label):
        """Keeps a screenshot of the whole screen as an artefact; its path."""
        self.step += 1
        path = self.artefacts / f"{self.name}-{self.step:02d}-{label}.png"
        self.screenshot(path)
        self.last_shot = path
        return path

    def screenshot(self, path):
        self.run("import", "-window", "root", str(path))
        return True

    # Windows -------------------------------------------------------------------------------

    def windows(self, title, program):
        """The visible windows of the process whose title is exactly title (xdotool reports
        finding none as a failure; here it is an empty answer). The title is read as
        getwindowname reads it, from _NET_WM_NAME, UTF-8 in every locale: a search by name
        reads WM_NAME, which a program started in a locale that is not UTF-8 fills with other
        bytes."""
        ids = self.xdotool("search", "--all", "--onlyvisible", "--pid", program.pid, check=False).split()
        return [i for i in ids if self.xdotool("getwindowname", i, check=False).removesuffix("\n") == title]

    def has_window(self, title, program):
        return bool(self.windows(title, program))

    def visible_titles(self):
        ids = self.xdotool("search", "--onlyvisible", "--name", ".", check=False).split()
        return " ".join(f"\"{self.xdotool('getwindowname', i, check=False).strip()}\"" for i in ids) or "none"

    def wait_window(self, title, program):
        """Waits until the process shows exactly one window with that title, and it has the
        keyboard focus; its id."""
        def look():
            ids = self.windows(title, program)
            if ids:
                return ids
            if not program.alive():
                raise Failure(f"window \"{title}\" of process {program.pid} never appeared", f"a window titled \"{title}\"",
                              f"the process ended with status {program.status}")
            return None
        ids = self.wait(f"window \"{title}\" of process {program.pid}", look, f"a window titled \"{title}\"",
                        lambda: f"windows: {self.visible_titles()}")
        if len(ids) != 1:
            raise Failure(f"more than one window \"{title}\" of process {program.pid}", "one window", f"{len(ids)} windows")
        self.wait_focus(ids[0], f"the new window \"{title}\"")
        return ids[0]

    def focus(self):
        return self.xdotool("getwindowfocus", check=False).strip()

    def wait_focus(self, window, what):
        self.wait(f"the keyboard focus of {what}", lambda: True if self.focus() == window else None,
                  f"window {window}", lambda: f"window {self.focus()}")

    def wait_gone(self, window, what):
        self.wait(f"{what} to close", lambda: None if "Map State: IsViewable" in
                  self.run("xwininfo", "-id", window, check=False) else True, "the window gone", lambda: "it is still shown")

    def expect_no_window(self, title, program):
        ids = self.windows(title, program)
        if ids:
            raise Failure(f"process {program.pid} shows a window \"{title}\"", "no such window", f"window {' '.join(ids)}")

    def root_windows(self, prop):
        """The window ids (as xdotool writes them, in decimal) that a property of the root
        window lists, in its order."""
        text = self.run("xprop", "-root", prop, check=False)
        return [str(int(w, 16)) for w in re.findall(r"0x[0-9a-fA-F]+", text.split("#", 1)[-1])] if "#" in text else []

    def active_window(self):
        """The window the window manager says is active, or None."""
        ids = self.root_windows("_NET_ACTIVE_WINDOW")
        return ids[0] if ids and ids[0] != "0" else None

    def on_top(self):
        """The window at the top of the window manager's stacking order, or None."""
        ids = self.root_windows("_NET_CLIENT_LIST_STACKING")
        return ids[-1] if ids else None

    def window_states(self, window):
        return self.run("xprop", "-id", window, "_NET_WM_STATE", check=False)

    def viewable(self, window):
        return "Map State: IsViewable" in self.run("xwininfo", "-id", window, check=False)

    def minimize(self, window):
        """Minimises a window, as its title bar's button does, and waits until it is off the
        screen."""
        self.xdotool("windowminimize", window)
        self.wait("the window minimised", lambda: True if not self.viewable(window) else None, "not viewable",
                  lambda: "still viewable")

    def cover(self, label):
        """Starts another program's window over the whole screen, which takes the focus; its
        window."""
        popen = subprocess.Popen(["xmessage", "-geometry", f"{SCREEN_W}x{SCREEN_H}+0+0", "-title", label, label],
                                 env=self.env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.helpers.append(popen)

        def look():
            ids = self.xdotool("search", "--onlyvisible", "--name", f"^{label}$", check=False).split()
            return ids[0] if ids and self.focus() == ids[0] else None
        return self.wait(f"the covering window \"{label}\" with the focus", look, "shown and focused",
                         lambda: f"windows {self.visible_titles()}, focus {self.focus()}")

    def geometry(self, window):
        """Where the window's inside is on the screen. From xwininfo: xdotool counts the offset
        within a window manager's frame twice."""
        values = dict(line.strip().split(":", 1) for line in self.run("xwininfo", "-id", window).splitlines()
                      if line.strip().startswith(("Absolute upper-left", "Width:", "Height:")))
        return Geometry(int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]), int(values["Width"]),
                        int(values["Height"]))

    def dialog(self, window):
        """The account dialog in this window, with its controls where the program put them."""
        return Dialog(self, window)

    def close(self, window):
        """Asks a window to close, as a window manager's close button does."""
        send_delete_window(self.env["DISPLAY"], int(window, 0))

    # Pointer, clipboard, message boxes -----------------------------------------------------

    def pointer(self):
        fields = dict(f.split(":", 1) for f in self.xdotool("getmouselocation").split() if ":" in f)
        return int(fields["x"]), int(fields["y"])

    def move(self, x, y):
        """Moves the pointer and waits until it is there (xdotool's own --sync waits many
        seconds when the pointer is there already)."""
        self.xdotool("mousemove", x, y)
        self.wait("moving the pointer", lambda: True if self.pointer() == (x, y) else None, f"at {x},{y}", self.pointer)

    def click_at(self, x, y):
        self.move(x, y)
        self.xdotool("click", 1)

    def clipboard(self):
        try:
            return self.run("xclip", "-o", "-selection", "clipboard", check=False, timeout=5)
        except subprocess.TimeoutExpired:
            return ""

    def clipboard_mark(self):
        """Puts a marker into the clipboard, so that a copy that copies nothing can be told
        apart; the marker."""
        self.marks += 1
        mark = f"<nothing copied {self.marks}>"
        owner = subprocess.Popen(["xclip", "-quiet", "-selection", "clipboard", "-i"], env=self.env,
                                 stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.helpers.append(owner)
        owner.stdin.write(mark.encode())
        owner.stdin.close()
        self.wait("the clipboard taking the marker", lambda: True if self.clipboard() == mark else None, mark, self.clipboard)
        return mark

    def copied(self, mark, what, **bounds):
        """Waits until the clipboard holds something other than the marker; that text."""
        return self.wait(what, lambda: text if (text := self.clipboard()) != mark else None, "a copy",
                         lambda: "nothing copied", **bounds)

    def box_text(self, window):
        """The text of a message box, taken the way a person would: a triple click on the text
        selects it, Ctrl+C copies it. The text's line is found by trying from the top of the box
        downwards, always above the row of buttons."""
        g = self.geometry(window)
        for dy in range(6, g.height - 42, 4):
            mark = self.clipboard_mark()
            self.move(g.x + g.width * 6 // 10, g.y + dy)
            self.xdotool("click", "--repeat", 3, "--delay", 80, 1)
            self.key("ctrl+c")
            try:
                return self.copied(mark, f"a copy of the box's line {dy}", timeout=5 * POLL)
            except UnwantedWindow:
                raise
            except Failure:
                continue  # no text on this line: the next one down
        raise Failure(f"no text could be copied from the message box {window}")

    def expect_box(self, title, program, text, label):
        """Waits for the box, checks its text, keeps a screenshot; the box's window."""
        box = self.wait_window(title, program)
        self.shot(label)
        seen = self.box_text(box)
        if seen != text:
            raise Failure(f"the text of the box \"{title}\"", repr(text), repr(seen))
        return box

    def answer_box(self, window, key):
        """Answers a message box with a key and waits for it to close."""
        self.wait_focus(window, f"the message box {window}")
        name = self.xdotool("getwindowname", window, check=False).strip()
        self.key(key)
        self.wait_gone(window, f"the message box \"{name}\"")


# The account dialog's controls by their template ids, and the find field.
CONTROLS = {"list": "IDC_HOST_LIST", "server": "IDC_SERVER_EDIT", "port": "IDC_PORT_EDIT", "user": "IDC_USER_EDIT",
            "password": "IDC_PASSWORD_EDIT", "add": "IDC_ADD_BUTTON", "delete": "IDC_DELETE_BUTTON",
            "modify": "IDC_MODIFY_BUTTON", "find": "FindField"}
FIELDS = ("server", "port", "user", "password")


class Dialog:
    """The account dialog of one process, as the pointer and the keyboard reach it. The list's
    rows are found in screenshots (list_picture); the first measure of a dialog needs its first
    row unselected (as it is after start-up and after every change); later ones keep the top of
    the rows found then, as the list never scrolls here, until measure() finds the controls
    anew."""

    def __init__(self, session, window):
        self.s = session
        self.window = window
        self.measure()

    def measure(self, find=False):
        """Finds the controls anew, for the window's size now; find: with the find field shown.
        The rows are found anew too, so the first row must not be selected."""
        self.g = self.s.geometry(self.window)
        out = self.s.run(str(self.s.geometry_tool), str(self.g.width), str(self.g.height), *(["find"] if find else []))
        self.rects = json.loads(out)["controls"]
        self.picture = None
        self.rows_top = None
        self.row_height = 0

    def rect(self, name):
        """A control's rectangle on the screen: left, top, right, bottom."""
        left, top, right, bottom = self.rects[CONTROLS[name]]
        return self.g.x + left, self.g.y + top, self.g.x + right, self.g.y + bottom

    def center(self, name):
        left, top, right, bottom = self.rect(name)
        return (left + right) // 2, (top + bottom) // 2

    def click(self, name):
        self.s.click_at(*self.center(name))

    def click_field(self, name):
        """Clicks into an edit field and waits until the dialog has the keyboard. Without a
        window manager nobody gives the focus back to the dialog when one of its message boxes
        closes; the program takes it itself on the next click, a moment later, and keys typed
        before that would be lost."""
        self.click(name)
        self.s.wait_focus(self.window, f"the dialog after a click on the {name} field")

    def read_field(self, name):
        """The whole text of an edit field, copied the way a person would: click into it, select
        all, copy. A "#" typed at the end for the copy, and taken away again after it, makes an
        empty field copy something too, so that every copy can be waited for."""
        mark = self.s.clipboard_mark()
        self.click_field(name)
        self.s.key("End", "numbersign", "ctrl+a", "ctrl+c", "End", "BackSpace")
        text = self.s.copied(mark, f"copying the text of the field {name}")
        if not text.endswith("#"):
            raise Failure(f"copying the text of the field {name}", "its text and the typed #", repr(text))
        return text[:-1]

    def type_field(self, name, text):
        """Replaces a field's text by typing it, and reads it back. Typing characters that are
        not on the keyboard makes xdotool remap a spare key for each; a busy program can read
        such a key after the mapping has already changed back, so a field that does not read
        back as typed is typed again, more slowly."""
        seen = None
        for delay in (40, 120, 300):
            self.click_field(name)
            self.s.key("ctrl+a", "BackSpace")
            self.s.type(text, delay)
            seen = self.read_field(name)
            if seen == text:
                return
            self.s.log(f"field {name} read back as {seen!r} after typing {text!r}; typing again")
        raise Failure(f"typing into the field {name}", repr(text), repr(seen))

    def fields(self):
        return tuple(self.read_field(f) for f in FIELDS)

    def expect_fields(self, what, *texts):
        seen = self.fields()
        if seen != texts:
            raise Failure(f"{what}: the fields (server, port, user, password)", texts, seen)

    # The list's rows -----------------------------------------------------------------------

    def measure_list(self, label):
        """Takes a screenshot and finds the list's rows in it."""
        shot = self.s.shot(label)
        left, top, right, bottom = self.rect("list")
        picture = list_picture.measure(shot, left - 4, top - 4, right - left + 8, bottom - top + 8, self.rows_top)
        self.picture = picture
        self.rows_top = picture.rows_top
        if picture.row_height:
            self.row_height = picture.row_height
        return picture

    def expect_rows(self, n, what, selected=()):
        """Waits until the list shows n rows, these selected (none after start-up and Delete; the
        stored account after Add and Modify), at the height rows had before: the list is drawn a
        moment after the file is written, later still on a busy machine."""
        height = self.row_height
        selected = tuple(selected)
        seen = [None]

        def look():
            p = self.measure_list(label_of(what))
            seen[0] = f"{p.rows} rows, selected {p.selected or 'none'}, {p.row_height} pixels high"
            return p if p.rows == n and p.selected == selected and not (height and p.rows and p.row_height != height) \
                else None
        return self.s.wait(f"{what}: the rows in the list", look,
                           f"{n} rows, selected {selected or 'none'}" + (f", {height} pixels high" if height and n else ""),
                           lambda: seen[0], poll=0.25)

    def selected(self, what):
        return self.measure_list(label_of(what)).selected

    def expect_selected(self, rows, what):
        """These rows are drawn selected now (a fresh screenshot)."""
        seen = self.selected(what)
        if seen != tuple(rows):
            raise Failure(f"{what}: selected rows", tuple(rows), seen)

    def wait_selected(self, rows, what):
        """Waits until these rows are drawn selected: a key sent with xdotool may not have been
        handled and drawn yet when a screenshot is taken."""
        seen = [None]

        def look():
            seen[0] = self.selected(what)
            return True if seen[0] == tuple(rows) else None
        self.s.wait(f"{what}: selected rows", look, tuple(rows), lambda: seen[0], poll=0.25)

    def row_point(self, n):
        """The middle of row n's first column (0 the first row; one past the last is the empty
        part of the list)."""
        return self.picture.client_left + 12, self.rows_top + n * self.row_height + self.row_height // 2

    def click_row(self, n, modifier=None):
        x, y = self.row_point(n)
        if modifier:
            self.s.move(x, y)
            self.s.xdotool("keydown", modifier, "click", 1, "keyup", modifier)
        else:
            self.s.click_at(x, y)

    def copy_cell(self, column, expected):
        """Clicks the first row's cell in column and presses Ctrl+C; waits for expected on the
        clipboard, and returns when the copy was seen."""
        x, y = self.row_point(0)
        if column:
            x = self.picture.client_left + self.picture.column_lines[column - 1] + 12
        mark = self.s.clipboard_mark()
        self.s.click_at(x, y)
        self.s.key("ctrl+c")
        copied = self.s.copied(mark, f"Ctrl+C on column {column}")
        if copied != expected:
            raise Failure(f"the copy of column {column}", repr(expected), repr(copied))
        return time.monotonic()

    def click_below_rows(self):
        """Clicks the empty part at the bottom of the list, below the last row."""
        self.s.click_at(self.picture.client_left + 12, self.rect("list")[3] - 6)

    def expect_row(self, n, what, *texts):
        """A click on row n fills the fields with these texts. The fields are emptied first by a
        click below the rows, so that the texts seen are the row's."""
        self.click_below_rows()
        self.expect_fields(f"{what}: after a click below the rows", "", "", "", "")
        self.click_row(n)
        self.expect_fields(f"{what}: after a click on row {n}", *texts)


def label_of(what):
    return "".join(c if c.isascii() and c.isalnum() else "-" for c in what)


class _ClientMessage(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class _Event(ctypes.Union):
    _fields_ = [("xclient", _ClientMessage), ("pad", ctypes.c_long * 24)]


def send_delete_window(display_name, window):
    """Sends the window the WM_DELETE_WINDOW client message of the WM_PROTOCOLS protocol."""
    name = ctypes.util.find_library("X11")
    if not name:
        raise Failure("libX11 not found")
    x11 = ctypes.CDLL(name)
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XSendEvent.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_long, ctypes.POINTER(_Event)]
    x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    display = x11.XOpenDisplay(display_name.encode())
    if not display:
        raise Failure(f"cannot open the display {display_name}")
    try:
        event = _Event()
        event.xclient.type = 33  # ClientMessage
        event.xclient.window = window
        event.xclient.message_type = x11.XInternAtom(display, b"WM_PROTOCOLS", 0)
        event.xclient.format = 32
        event.xclient.data[0] = x11.XInternAtom(display, b"WM_DELETE_WINDOW", 0)
        event.xclient.data[1] = 0  # CurrentTime
        if not x11.XSendEvent(display, window, 0, 0, ctypes.byref(event)):
            raise Failure(f"asking window {window} to close: XSendEvent failed")
        x11.XSync(display, 0)
    finally:
        x11.XCloseDisplay(display)

"""Finds the parts of the account list in a screenshot, as a person would by looking at it.

The list is drawn with grid lines: each row ends in a horizontal line and each column in a
vertical one, in a colour of its own; the part below the last row is empty background.
"""
import subprocess
from collections import Counter
from dataclasses import dataclass

from waiting import Failure


@dataclass(frozen=True)
class ListPicture:
    """Screen pixels of the list as drawn."""
    client_left: int     # first pixel column inside the frame
    client_right: int    # last pixel column inside the frame
    rows_top: int        # first pixel row below the column headers
    row_height: int      # height of one row, its grid line included (0: no row)
    rows: int            # number of rows drawn
    column_lines: tuple  # the vertical grid lines, as pixel columns relative to client_left
    selected: tuple      # the rows drawn selected (0 the first)


def _load(path, left, top, width, height):
    ppm = subprocess.run(
        ["convert", str(path), "-crop", "%dx%d+%d+%d" % (width, height, left, top), "+repage",
         "-depth", "8", "ppm:-"],
        check=True, stdout=subprocess.PIPE).stdout
    fields, pos = [], 0
    while len(fields) < 4:  # magic, width, height, maximum value
        while ppm[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not ppm[pos:pos + 1].isspace():
            pos += 1
        fields.append(ppm[start:pos])
    pos += 1
    w, h = int(fields[1]), int(fields[2])
    if fields[0] != b"P6" or (w, h) != (width, height):
        raise Failure(f"cropping {path}", f"a P6 image of {width} x {height}", fields[:3])
    data = ppm[pos:]
    return [[tuple(data[(y * w + x) * 3:(y * w + x) * 3 + 3]) for x in range(w)] for y in range(h)]


def _darkness(pixel):
    return 765 - sum(pixel)


def measure(path, left, top, width, height, rows_top=None):
    """The list inside the screen rectangle (left, top, width, height) of the screenshot, which
    holds the list with its frame and a few pixels of the dialog around it. rows_top: where the
    rows begin, as found before; without it the rows are taken to begin at the first pixel row
    below the headers that is mostly background, which holds while the first row is not
    selected."""
    image = _load(path, left, top, width, height)

    # The frame: the darkest pixel columns near the left and right edges, at mid-height.
    mid = image[height // 2]
    margin = min(12, width // 4)
    frame_left = max(range(margin), key=lambda x: _darkness(mid[x]))
    frame_right = max(range(width - margin, width), key=lambda x: _darkness(mid[x]))
    frame_top = max(range(margin), key=lambda y: _darkness(image[y][frame_left + 4]))
    frame_bottom = max(range(height - margin, height), key=lambda y: _darkness(image[y][frame_left + 4]))
    inner = range(frame_left + 1, frame_right)
    rows = range(frame_top + 1, frame_bottom)

    # The empty background is the colour of the last pixel row inside the frame.
    background = Counter(image[frame_bottom - 1][x] for x in inner).most_common(1)[0][0]

    def share(y, colour):
        return sum(1 for x in inner if image[y][x] == colour) / len(inner)

    if rows_top is not None:
        first = rows_top - top
    else:
        # Below the headers: the first pixel row that is mostly background.
        first = next((y for y in rows if share(y, background) > 0.5), None)
        if first is None:
            raise Failure(f"the list's rows in {path}", "background below the headers", "none")

    # Horizontal grid lines: single pixel rows of one colour across the list, a colour other
    # than the background's. A selected row is drawn in a colour of its own as well, but over
    # many pixel rows, with its text in it.
    uniform = {}
    for y in range(first, frame_bottom):
        colour, count = Counter(image[y][x] for x in inner).most_common(1)[0]
        if colour != background and count / len(inner) > 0.9:
            uniform[y] = colour
    thin = Counter(c for y, c in uniform.items() if uniform.get(y - 1) != c and uniform.get(y + 1) != c)
    lines = []
    if thin:
        grid = thin.most_common(1)[0][0]
        lines = [y for y, c in sorted(uniform.items()) if c == grid]
    row_height = 0
    column_lines = []
    selected = []
    if lines:
        row_height = lines[0] - first + 1
        for i, y in enumerate(lines):
            if y != first + (i + 1) * row_height - 1:
                raise Failure(f"the list's rows in {path}", f"grid lines evenly spaced from {first}", lines)
        # Vertical grid lines: pixel columns of the grid colour all the way down every row.
        column_lines = [x - inner[0] for x in inner
                        if all(image[y][x] == grid for y in range(first, lines[-1] + 1))]
        # Selected rows: most of the row drawn in a colour that is not the background's.
        for i in range(len(lines)):
            band = Counter(image[y][x] for y in range(first + i * row_height, lines[i]) for x in inner)
            if band.most_common(1)[0][0] != background:
                selected.append(i)

    return ListPicture(left + inner[0], left + inner[-1], top + first, row_height, len(lines),
                       tuple(column_lines), tuple(selected))

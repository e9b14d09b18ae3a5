"""private_ssh.xml for the real-window tests: written in the program's own form, and read back
with a check that the file is whole (the header, the count matching the items, the closing
tags). Records are tuples of four strings: server, port, user, password."""
import re
from pathlib import Path

from waiting import Failure, wait_until

NAME = "private_ssh.xml"
ESCAPES = [(b"&", b"&amp;"), (b"<", b"&lt;"), (b">", b"&gt;"), (b'"', b"&quot;"), (b"'", b"&apos;")]
ITEM = re.compile(
    rb"<item(?: [^>]*)?>\s*<hostname_>(.*?)</hostname_>\s*<port_>(-?[0-9]+)</port_>\s*"
    rb"<username_>(.*?)</username_>\s*<password_>(.*?)</password_>\s*</item>",
    re.S,
)


def _escape(text):
    for raw, escaped in ESCAPES:
        text = text.replace(raw, escaped)
    return text


def _unescape(text):
    for raw, escaped in reversed(ESCAPES):
        text = text.replace(escaped, raw)
    return text


def write_store(directory, records):
    """Writes directory/private_ssh.xml holding the records; returns its path."""
    lines = [
        b'<?xml version="1.0" encoding="UTF-8" standalone="yes" ?>',
        b"<!DOCTYPE boost_serialization>",
        b'<boost_serialization signature="serialization::archive" version="9">',
        b'<host_list_ class_id="0" tracking_level="0" version="0">',
        b"\t<count>%d</count>" % len(records),
        b"\t<item_version>0</item_version>",
    ]
    for index, (server, port, user, password) in enumerate(records):
        lines.append(b'\t<item class_id="1" tracking_level="0" version="0">' if index == 0 else b"\t<item>")
        lines.append(b"\t\t<hostname_>%s</hostname_>" % _escape(server.encode()))
        lines.append(b"\t\t<port_>%d</port_>" % int(port))
        lines.append(b"\t\t<username_>%s</username_>" % _escape(user.encode()))
        lines.append(b"\t\t<password_>%s</password_>" % _escape(password.encode()))
        lines.append(b"\t</item>")
    lines += [b"</host_list_>", b"</boost_serialization>"]
    path = Path(directory) / NAME
    path.write_bytes(b"".join(line + b"\r\n" for line in lines))
    return path


def read_store(directory):
    """The records of directory/private_ssh.xml; Failure when the file is not whole."""
    path = Path(directory) / NAME
    data = path.read_bytes()
    if not data.startswith(b"<?xml "):
        raise Failure(f"{path} has no XML declaration")
    count = re.search(rb"<count>([0-9]+)</count>", data)
    if not count:
        raise Failure(f"{path} has no count")
    if not data.rstrip().endswith(b"</host_list_>\r\n</boost_serialization>"):
        raise Failure(f"{path} does not end with the closing tags")
    items = ITEM.findall(data)
    if len(items) != int(count.group(1)) or data.count(b"<item") - data.count(b"<item_version") != len(items):
        raise Failure(f"{path}: count {count.group(1).decode()}, but {len(items)} readable items")
    return [(_unescape(s).decode(errors="surrogateescape"), p.decode(),
             _unescape(u).decode(errors="surrogateescape"), _unescape(w).decode(errors="surrogateescape"))
            for s, p, u, w in items]


def wait_store(directory, records, what):
    """Waits until directory/private_ssh.xml holds exactly these records."""
    wanted = [tuple(str(v) for v in r) for r in records]
    seen = ["<no file>"]

    def look():
        try:
            seen[0] = read_store(directory)
        except FileNotFoundError:
            seen[0] = "<no file>"
        except Failure as failure:
            seen[0] = str(failure)
        return True if seen[0] == wanted else None
    wait_until(f"{what}: {NAME}", look, wanted, lambda: seen[0])


def expect_only_store(directory):
    """The program left no file in the directory but private_ssh.xml."""
    files = sorted(p.name for p in Path(directory).iterdir())
    if files != [NAME]:
        raise Failure(f"files in {directory}", [NAME], files)

#!/usr/bin/env python3
"""Writes and reads private_ssh.xml for the real-window tests.

  store_file.py write FILE   records from stdin, one a line, tab-separated
                             (server, port, user, password), written in the program's own form
  store_file.py read FILE    the file's records to stdout, in the same tab-separated form

Texts are handled as bytes throughout, so that what the program stored can be compared byte
for byte. Reading checks that the file is whole: the header, the count matching the items, and
the closing tags.
"""
import re
import sys

ESCAPES = [(b"&", b"&amp;"), (b"<", b"&lt;"), (b">", b"&gt;"), (b'"', b"&quot;"), (b"'", b"&apos;")]


def escape(text):
    for raw, escaped in ESCAPES:
        text = text.replace(raw, escaped)
    return text


def unescape(text):
    for raw, escaped in reversed(ESCAPES):
        text = text.replace(escaped, raw)
    return text


def write(path):
    records = [line.split(b"\t") for line in sys.stdin.buffer.read().splitlines() if line]
    for record in records:
        if len(record) != 4:
            sys.exit("store_file.py: a record needs four tab-separated fields: %r" % record)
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
        lines.append(b"\t\t<hostname_>%s</hostname_>" % escape(server))
        lines.append(b"\t\t<port_>%d</port_>" % int(port))
        lines.append(b"\t\t<username_>%s</username_>" % escape(user))
        lines.append(b"\t\t<password_>%s</password_>" % escape(password))
        lines.append(b"\t</item>")
    lines += [b"</host_list_>", b"</boost_serialization>"]
    with open(path, "wb") as out:
        out.write(b"".join(line + b"\r\n" for line in lines))


ITEM = re.compile(
    rb"<item(?: [^>]*)?>\s*<hostname_>(.*?)</hostname_>\s*<port_>(-?[0-9]+)</port_>\s*"
    rb"<username_>(.*?)</username_>\s*<password_>(.*?)</password_>\s*</item>",
    re.S,
)


def read(path):
    with open(path, "rb") as f:
        data = f.read()
    if not data.startswith(b"<?xml "):
        sys.exit("store_file.py: %s has no XML declaration" % path)
    count = re.search(rb"<count>([0-9]+)</count>", data)
    if not count:
        sys.exit("store_file.py: %s has no count" % path)
    if not data.rstrip().endswith(b"</host_list_>\r\n</boost_serialization>"):
        sys.exit("store_file.py: %s does not end with the closing tags" % path)
    items = ITEM.findall(data)
    if len(items) != int(count.group(1)) or data.count(b"<item") - data.count(b"<item_version") != len(items):
        sys.exit("store_file.py: %s: count %s, but %d readable items" % (path, count.group(1).decode(), len(items)))
    out = sys.stdout.buffer
    for server, port, user, password in items:
        out.write(b"\t".join([unescape(server), port, unescape(user), unescape(password)]) + b"\n")


def main():
    if len(sys.argv) != 3 or sys.argv[1] not in ("write", "read"):
        sys.exit(__doc__)
    (write if sys.argv[1] == "write" else read)(sys.argv[2])


main()

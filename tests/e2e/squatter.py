"""Another local user's attempt to keep the program from starting: binds, and listens on, every
abstract socket name the single-instance guard has used or could use for the user ids given,
then prints "ready N" and holds them until its standard input closes.

Usage: squatter.py AUDIT_SESSION UID...
"""
import resource
import socket
import sys

GUARD = "trelvanish_marrowfeld_mutex"


def names(audit, uids):
    # The names of the old guard: the session variable's values, audit sessions, user ids.
    for n in range(1, 5001):
        yield f"{GUARD}@session:{n}"
    for n in list(range(1, 2001)) + [audit]:
        yield f"{GUARD}@audit:{n}"
    # The abstract names of the guard without a runtime directory, guessed and exact.
    for uid in uids:
        yield f"{GUARD}@uid:{uid}"
        yield f"{GUARD}@{uid}@user"
        for n in list(range(1, 2001)) + [audit]:
            yield f"{GUARD}@{uid}@audit.{n}"
        for n in range(1, 1001):
            yield f"{GUARD}@{uid}@session.{n}"
            yield f"{GUARD}@{uid}@session.c{n}"


def main():
    audit, uids = sys.argv[1], sys.argv[2:]
    soft, hard = resource.getrlimit(resource.RLIMIT_NOFILE)
    resource.setrlimit(resource.RLIMIT_NOFILE, (hard, hard))
    held = []
    for name in dict.fromkeys(names(audit, uids)):
        s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            s.bind("\0" + name)
            s.listen(1)
        except OSError:
            s.close()
            continue
        held.append(s)
    print(f"ready {len(held)}", flush=True)
    sys.stdin.read()


main()

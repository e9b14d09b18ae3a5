"""Another local user (run as nobody) at the program's local socket, where the single-instance
guard's runtime directory does not keep it out: an abstract socket name anyone may use.

  stranger.py call ADDRESS    connects to ADDRESS ("@name" for an abstract one), sends a
                              request to come forward and prints what happened
  stranger.py listen NAME     binds and listens on the abstract NAME first, prints "ready", and
                              until its standard input closes prints "received N bytes" for
                              every caller (the bytes it sent within 5 s)
"""
import select
import socket
import sys
import threading
import time

REQUEST = b"marrowfeld come forward\n"


def address(text):
    return "\0" + text[1:] if text.startswith("@") else text


def call(where):
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    s.settimeout(10)
    try:
        s.connect(address(where))
    except OSError as error:
        print(f"cannot connect: {error.strerror}", flush=True)
        return
    try:
        s.sendall(REQUEST)
        print(f"sent; then read {len(s.recv(100))} bytes", flush=True)
    except OSError as error:
        print(f"sent; then {error.strerror}", flush=True)


def received(connection):
    data = b""
    deadline = time.monotonic() + 5
    while len(data) < 4096 and time.monotonic() < deadline:
        ready, _, _ = select.select([connection], [], [], max(0.0, deadline - time.monotonic()))
        if not ready:
            break
        chunk = connection.recv(4096)
        if not chunk:
            break
        data += chunk
    connection.close()
    return data


def listen(name):
    server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    server.bind("\0" + name)
    server.listen(8)
    print("ready", flush=True)

    def serve():
        for _ in range(100):
            connection, _ = server.accept()
            print(f"received {len(received(connection))} bytes", flush=True)
    threading.Thread(target=serve, daemon=True).start()
    sys.stdin.read()


{"call": call, "listen": listen}[sys.argv[1]](sys.argv[2])

#!/usr/bin/env python3
"""A network link, for the station tests, between a network namespace and the one this script is
started in: it listens on 127.0.0.1 inside NETNS (by name, as `ip netns add` made it) at each
PORT and carries every connection to 127.0.0.1 at the same PORT outside. A program run inside
the namespace reaches the servers on those ports only through here, including any server a
cluster tells it of, since the port numbers are the same on both sides.

The link can be cut and healed, as a network that stops carrying packets: SIGUSR1 cuts it (no
byte goes either way any more, nothing new is accepted, nothing is closed: each side sees a
silent peer), SIGUSR2 heals it (what waited goes on). STATE_FILE holds "open" or "cut" once the
change is made. Ends on SIGTERM, when the process OWNER_PID is gone, or after MAX_SECONDS.

usage: netns_forward.py NETNS STATE_FILE OWNER_PID MAX_SECONDS PORT...
"""
import ctypes
import errno
import os
import selectors
import signal
import socket
import sys
import time

CLONE_NEWNET = 0x40000000
BUFFER_LIMIT = 1 << 20  # bytes waiting for one side before the other is no longer read


def enter_namespace(fd):
    libc = ctypes.CDLL(None, use_errno=True)
    if libc.setns(fd, CLONE_NEWNET) != 0:
        code = ctypes.get_errno()
        raise OSError(code, "setns: " + os.strerror(code))


def listen_inside(netns, ports):
    """The listening sockets, made inside NETNS; the caller's namespace is entered again after."""
    home = os.open("/proc/self/ns/net", os.O_RDONLY)
    inside = os.open("/run/netns/" + netns, os.O_RDONLY)
    try:
        enter_namespace(inside)
        listeners = []
        for port in ports:
            sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
            sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
            sock.bind(("127.0.0.1", port))
            sock.listen(16)
            sock.setblocking(False)
            listeners.append((sock, port))
    finally:
        enter_namespace(home)
        os.close(inside)
        os.close(home)
    return listeners


class Side:
    """One socket of a carried connection and the bytes waiting to be written to it."""

    def __init__(self, sock):
        self.sock = sock
        self.waiting = bytearray()
        self.peer = None
        self.mask = selectors.EVENT_READ  # what the selector waits for on it; 0: not registered


class Link:
    def __init__(self, listeners):
        self.selector = selectors.DefaultSelector()
        self.listeners = listeners
        self.sides = []
        for sock, port in listeners:
            self.selector.register(sock, selectors.EVENT_READ, ("listen", port))

    def accept(self, listener, port):
        try:
            inner, _ = listener.accept()
        except (BlockingIOError, InterruptedError):
            return
        try:
            outer = socket.create_connection(("127.0.0.1", port), timeout=2)
        except OSError:
            inner.close()  # nothing outside: as a refused connection
            return
        for sock in (inner, outer):
            sock.setblocking(False)
            sock.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        a, b = Side(inner), Side(outer)
        a.peer, b.peer = b, a
        for side in (a, b):
            self.sides.append(side)
            self.selector.register(side.sock, selectors.EVENT_READ, ("side", side))

    def close(self, side):
        for s in (side, side.peer):
            if s in self.sides:
                self.sides.remove(s)
                if s.mask:
                    self.selector.unregister(s.sock)
                s.sock.close()

    def events_for(self, side):
        mask = selectors.EVENT_WRITE if side.waiting else 0
        if len(side.peer.waiting) < BUFFER_LIMIT:
            mask |= selectors.EVENT_READ
        return mask

    def update(self, side):
        for s in (side, side.peer):
            if s not in self.sides:
                continue
            mask = self.events_for(s)
            if mask and s.mask:
                self.selector.modify(s.sock, mask, ("side", s))
            elif mask:
                self.selector.register(s.sock, mask, ("side", s))
            elif s.mask:
                self.selector.unregister(s.sock)  # full: read again once the peer took some
            s.mask = mask

    def serve(self, side, mask):
        try:
            if mask & selectors.EVENT_READ and len(side.peer.waiting) < BUFFER_LIMIT:
                data = side.sock.recv(65536)
                if not data:
                    self.flush(side.peer)
                    self.close(side)
                    return
                side.peer.waiting += data
                self.write(side.peer)
            if mask & selectors.EVENT_WRITE:
                self.write(side)
        except (BlockingIOError, InterruptedError):
            pass
        except OSError:
            self.close(side)
            return
        self.update(side)

    def write(self, side):
        if side.waiting:
            sent = side.sock.send(side.waiting)
            del side.waiting[:sent]

    def flush(self, side):
        try:
            self.write(side)
        except OSError:
            pass

    def turn(self, timeout):
        for key, mask in self.selector.select(timeout):
            kind, what = key.data
            if kind == "listen":
                self.accept(key.fileobj, what)
            elif what in self.sides:
                self.serve(what, mask)


def write_state(path, state):
    with open(path + ".tmp", "w") as f:
        f.write(state + "\n")
    os.replace(path + ".tmp", path)


def main():
    if len(sys.argv) < 6:
        print(__doc__, file=sys.stderr)
        return 2
    netns, state_file, owner = sys.argv[1], sys.argv[2], int(sys.argv[3])
    deadline = time.monotonic() + float(sys.argv[4])
    ports = [int(p) for p in sys.argv[5:]]
    wanted = {"state": "open"}
    signal.signal(signal.SIGUSR1, lambda *_: wanted.update(state="cut"))
    signal.signal(signal.SIGUSR2, lambda *_: wanted.update(state="open"))
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    link = Link(listen_inside(netns, ports))
    state = "open"
    write_state(state_file, state)
    while time.monotonic() < deadline:
        try:
            os.kill(owner, 0)
        except OSError as error:
            if error.errno == errno.ESRCH:
                return 0
        if wanted["state"] != state:
            state = wanted["state"]
            write_state(state_file, state)
        if state == "cut":
            time.sleep(0.05)  # nothing read, written or accepted: the sockets just wait
        else:
            link.turn(0.05)
    return 0


if __name__ == "__main__":
    sys.exit(main())

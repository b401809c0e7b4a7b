#!/usr/bin/env python3
"""A scripted DX cluster node on loopback, for the real-terminal tests.

It listens on 127.0.0.1 (a free port, written to PORT_FILE), greets each client with a few
lines of issue text and "login: ", takes the call, and then sends every line of FEED_FILE
that it has not sent yet as the test appends them. A feed line "!drop" closes the client's
connection (the node goes on listening); "!down" also stops listening until a feed line
"!up". Everything a client sends is appended to RECORD_FILE, one line each. The node ends by
itself after LIFE seconds, so it never outlives a test that forgot it.
"""
import os
import select
import socket
import sys
import time

port_file, feed_file, record_file = sys.argv[1:4]
life = float(sys.argv[4]) if len(sys.argv) > 4 else 110.0
end = time.monotonic() + life

def listen():
    s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    s.bind(("127.0.0.1", port))
    s.listen(1)
    return s

port = 0
server = listen()
port = server.getsockname()[1]
with open(port_file + ".tmp", "w") as f:
    f.write(str(port))
os.rename(port_file + ".tmp", port_file)

client = None
logged_in = False
received = b""
sent_lines = 0

def record(text):
    with open(record_file, "a") as f:
        f.write(text + "\n")

def feed_lines():
    try:
        with open(feed_file, "rb") as f:
            return f.read().split(b"\n")[:-1]
    except FileNotFoundError:
        return []

while time.monotonic() < end:
    sockets = [s for s in (server, client) if s is not None]
    readable, _, _ = select.select(sockets, [], [], 0.05)
    if server is not None and server in readable and client is None:
        client, _ = server.accept()
        logged_in = False
        received = b""
        client.sendall(b"Hello, this is the test node\r\nRunning the test software\r\n\r\nlogin: ")
        record("CONNECT")
    elif client is not None and client in readable:
        data = client.recv(4096)
        if not data:
            client.close()
            client = None
            record("CLOSED")
            continue
        received += data
        while b"\n" in received:
            line, received = received.split(b"\n", 1)
            text = line.rstrip(b"\r").decode("latin-1")
            record(text)
            if not logged_in:
                logged_in = True
                client.sendall(("Hello " + text + ", this is TEST-NODE\r\n"
                                + text + " de TEST-NODE  1-Jan-2027 0000Z dxspider >\r\n").encode())
    lines = feed_lines()
    while sent_lines < len(lines) and (client is None or logged_in):
        line = lines[sent_lines].rstrip(b"\r")
        if line == b"!up":
            if server is None:
                server = listen()
        elif client is None:
            break
        elif line == b"!drop" or line == b"!down":
            client.close()
            client = None
            record("DROPPED")
            if line == b"!down":
                server.close()
                server = None
        else:
            client.sendall(line + b"\r\n")
        sent_lines += 1

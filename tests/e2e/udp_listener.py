#!/usr/bin/env python3
"""A station program taking the broadcasts: listens on a free 127.0.0.1 UDP port (shared the way
such programs share it, SO_REUSEADDR and SO_BROADCAST), parses every datagram as XML and writes
one line per packet: the root, then tag=value for each field, tab-separated. A datagram that
is no well-formed XML, or not one root with plain child elements, is written as BAD. The port
is written to PORT_FILE once bound. Ends on SIGTERM or after MAX_SECONDS.

usage: udp_listener.py PORT_FILE OUT_FILE [MAX_SECONDS]
"""
import signal
import socket
import sys
import time
import xml.etree.ElementTree as ET


def describe(data):
    try:
        root = ET.fromstring(data)
    except ET.ParseError as error:
        return "BAD\tparse: %s\t%r" % (error, data[:200])
    fields = []
    for child in root:
        if len(child):
            return "BAD\tnested element %s" % child.tag
        text = (child.text or "").replace("\t", " ").replace("\n", " ")
        fields.append("%s=%s" % (child.tag, text))
    return "\t".join([root.tag] + fields)


def main():
    port_file, out_file = sys.argv[1], sys.argv[2]
    deadline = time.monotonic() + (float(sys.argv[3]) if len(sys.argv) > 3 else 120.0)
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(0))
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1)
    sock.bind(("127.0.0.1", 0))
    with open(port_file + ".tmp", "w") as f:
        f.write("%d\n" % sock.getsockname()[1])
    import os
    os.rename(port_file + ".tmp", port_file)
    with open(out_file, "a", buffering=1) as out:
        while time.monotonic() < deadline:
            sock.settimeout(max(0.1, min(1.0, deadline - time.monotonic())))
            try:
                data, _ = sock.recvfrom(65536)
            except socket.timeout:
                continue
            out.write(describe(data) + "\n")


if __name__ == "__main__":
    main()

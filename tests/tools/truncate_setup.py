#!/usr/bin/env python3
"""Writes the truncated copy of a setup file, as the relaunch for after a
restart makes it: everything up to and including the file data count.

    truncate_setup.py SETUP OUTPUT
"""
import struct
import sys

data = open(sys.argv[1], "rb").read()
sig = struct.pack("<HI", 0x7777, 0x48295467)
start = data.find(sig, 1020, 200000)
if start < 0:
    sys.exit("no Package")
pos = start + 6
while True:
    ident, flags, length = struct.unpack_from("<HHI", data, pos)
    if ident == 32639:
        open(sys.argv[2], "wb").write(data[:pos + 8 + 4])
        break
    pos += 8 + length

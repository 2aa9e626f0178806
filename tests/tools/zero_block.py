#!/usr/bin/env python3
"""Damages a built setup's solid block as a bad download might: the block's
range-coded bytes become zeros, its method byte and LZMA properties stay.
The data stream runs from the setup's file data chunk on through its volume
files (SETUP.D01, ...), each of which starts with its byte count.

    zero_block.py SETUP STREAM_OFFSET PACKED_SIZE
"""
import os
import struct
import sys

SIGNATURE = b"\x77\x77\x67\x54\x29\x48"
FILE_DATA = 32639
KEEP = 6  # the method byte and the five property bytes


def segments(setup):
    """(path, file offset, stream offset, length) of each part of the stream."""
    with open(setup, "rb") as f:
        data = f.read()
    at = data.index(SIGNATURE) + len(SIGNATURE)
    while True:
        chunk, _, length = struct.unpack_from("<HHI", data, at)
        if chunk == FILE_DATA:
            break
        at += 8 + length
    count = struct.unpack_from("<I", data, at + 8)[0]
    parts = [(setup, at + 12, 0, count)]
    base, k = count, 1
    while True:
        volume = "%s.D%02d" % (os.path.splitext(setup)[0], k)
        if not os.path.exists(volume):
            return parts
        with open(volume, "rb") as f:
            count = struct.unpack("<I", f.read(4))[0]
        parts.append((volume, 4, base, count))
        base, k = base + count, k + 1


def main(setup, offset, packed):
    first, end = offset + KEEP, offset + packed
    touched = 0
    for path, file_at, stream_at, length in segments(setup):
        lo, hi = max(first, stream_at), min(end, stream_at + length)
        if lo >= hi:
            continue
        with open(path, "r+b") as f:
            f.seek(file_at + lo - stream_at)
            f.write(bytes(hi - lo))
        touched += hi - lo
    if touched != end - first:
        sys.exit("zero_block: the block lies outside the data stream")


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit(__doc__.strip())
    main(sys.argv[1], int(sys.argv[2]), int(sys.argv[3]))

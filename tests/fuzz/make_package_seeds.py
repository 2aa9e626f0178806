#!/usr/bin/env python3
"""Makes the seeds of fuzz_package from Packages (signature, chunks, file
data): the option byte, the volume lengths, then the Package, as the target
reads them.

    make_package_seeds.py SOURCE_FOLDER CORPUS_FOLDER

For each Package NAME it writes NAME (a normal run), NAME.folders (folders
exist), NAME.volumes (the file data cut into the Package and two volumes),
NAME.after-restart (cut right after the data count, the after-restart
copy), and for the read-ahead's walk NAME.workers (two workers),
NAME.worker-files (two workers that write the items) and
NAME.volumes.workers (both, with the volumes).
"""
import os
import struct
import sys

FILE_DATA = 32639
WORKERS = 0x10
WORKER_FILES = 0x20


def data_chunk(package):
    """Offset of the u32 S0 of the file data chunk."""
    at = 6
    while at + 8 <= len(package):
        chunk, _, length = struct.unpack_from("<HHI", package, at)
        if chunk == FILE_DATA:
            return at + 8
        at += 8 + length
    raise ValueError("no file data chunk")


def seed(options, package, volumes=()):
    head = bytes([options | (len(volumes) << 2)])
    for v in volumes:
        head += struct.pack("<H", len(v))
    return head + package + b"".join(volumes)


def seeds(package):
    at = data_chunk(package)
    s0 = struct.unpack_from("<I", package, at)[0]
    stream = package[at + 4:at + 4 + s0]
    # Three segments of about a third each, so that items run across them.
    c0, c1 = len(stream) // 3, 2 * len(stream) // 3
    cut = package[:at] + struct.pack("<I", c0) + stream[:c0]
    volumes = (struct.pack("<I", c1 - c0) + stream[c0:c1],
               struct.pack("<I", len(stream) - c1) + stream[c1:])
    return {
        "": seed(0, package),
        ".folders": seed(2, package),
        ".volumes": seed(0, cut, volumes),
        ".after-restart": seed(1, package[:at + 4]),
        ".workers": seed(WORKERS, package),
        ".worker-files": seed(WORKERS | WORKER_FILES, package),
        ".volumes.workers": seed(WORKERS | WORKER_FILES, cut, volumes),
    }


def main(source, corpus):
    for name in sorted(os.listdir(source)):
        with open(os.path.join(source, name), "rb") as f:
            package = f.read()
        for suffix, data in seeds(package).items():
            with open(os.path.join(corpus, name + suffix), "wb") as f:
                f.write(data)


if __name__ == "__main__":
    if len(sys.argv) != 3:
        print(__doc__.strip(), file=sys.stderr)
        sys.exit(2)
    main(sys.argv[1], sys.argv[2])

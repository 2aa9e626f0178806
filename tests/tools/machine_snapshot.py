#!/usr/bin/env python3
"""Prints the state of a Wine prefix that an installation can change, one
line per file, folder, registry key and registry value, sorted, for tests
that compare the machine before and after.

    machine_snapshot.py [--hashes] PREFIX [EXCLUDE_REGEX ...]

With --hashes every file line ends with the SHA-256 of its content, so that
a file put back with other bytes shows. Paths are lower-cased (Wine compares names without regard to case). Key
time stamps and Wine's own bookkeeping lines are left out; lines matching
an EXCLUDE_REGEX are left out too.
"""
import hashlib
import os
import re
import sys


def digest(path):
    h = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            h.update(block)
    return h.hexdigest()


def files(prefix, hashes):
    root = os.path.join(prefix, "drive_c")
    for folder, dirs, names in os.walk(root):
        rel = os.path.relpath(folder, root).lower()
        for d in dirs:
            yield "dir %s" % os.path.join(rel, d.lower())
        for n in names:
            p = os.path.join(folder, n)
            size = os.path.getsize(p) if os.path.isfile(p) else -1
            line = "file %s %d" % (os.path.join(rel, n.lower()), size)
            if hashes and size >= 0:
                line += " " + digest(p)
            yield line


def registry(path, hive):
    key = None
    pending = ""
    with open(path, encoding="utf-8", errors="replace") as f:
        for raw in f:
            line = pending + raw.rstrip("\n")
            if line.endswith("\\") and not line.endswith("\\\\"):
                pending = line[:-1]
                continue
            pending = ""
            line = line.strip()
            if not line or line.startswith(";") or line.startswith("#") or line.startswith("WINE REGISTRY"):
                continue
            m = re.match(r"^\[(.*)\]( \d+)?$", line)
            if m:
                key = m.group(1).lower()
                yield "key %s\\%s" % (hive, key)
            elif key is not None:
                yield "value %s\\%s\\%s" % (hive, key, line)


def main():
    args = sys.argv[1:]
    hashes = "--hashes" in args
    args = [a for a in args if a != "--hashes"]
    prefix = args[0]
    excludes = [re.compile(x) for x in args[1:]]
    lines = list(files(prefix, hashes))
    lines += registry(os.path.join(prefix, "system.reg"), "hklm")
    lines += registry(os.path.join(prefix, "user.reg"), "hkcu")
    for line in sorted(set(lines)):
        if not any(x.search(line) for x in excludes):
            print(line)


if __name__ == "__main__":
    main()

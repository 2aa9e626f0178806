#!/usr/bin/env python3
"""Prints a machine snapshot (machine_snapshot.py) without what the
uninstaller leaves on purpose: its copies in the temporary folder, each to
be deleted at the next restart. Fails when a copy is not so scheduled.

    without_own_copy.py SNAPSHOT

A copy is a file users/NAME/temp/tunXXXX.exe; its deletion is a pair of the
PendingFileRenameOperations value: "\\??\\C:\\users\\NAME\\Temp\\tunXXXX.exe"
and an empty destination. The value goes from the output when it holds
nothing else; otherwise it is printed as it is, and the comparison shows it.
"""
import re
import sys

COPY_FILE = re.compile(r"^file users/[^/]*/temp/(tun[0-9a-f]*\.exe) -?\d+( [0-9a-f]+)?$")
PENDING = re.compile(r'^value hklm\\system\\+currentcontrolset\\+control\\+session manager\\'
                     r'"PendingFileRenameOperations"=str\(7\):"(.*)"$')
COPY_PATH = re.compile(r"^\\\?\?\\C:\\users\\[^\\]*\\temp\\(tun[0-9a-f]*\.exe)$", re.IGNORECASE)


def strings(text):
    """The zero-separated strings of a registry text, its escapes undone."""
    out, current = [], []
    for token in re.findall(r"\\\\|\\0|\\.|[^\\]+", text):
        if token == "\\0":
            out.append("".join(current))
            current = []
        elif token == "\\\\":
            current.append("\\")
        else:
            current.append(token)
    if current:
        out.append("".join(current))
    return out


def main():
    lines = open(sys.argv[1], encoding="utf-8").read().splitlines()
    copies = {m.group(1) for m in map(COPY_FILE.match, lines) if m}
    scheduled = set()
    kept = []
    for line in lines:
        if COPY_FILE.match(line):
            continue
        m = PENDING.match(line)
        if m:
            items = strings(m.group(1))
            pairs = list(zip(items[0::2], items[1::2]))
            own = [COPY_PATH.match(src) for src, dst in pairs if dst == ""]
            scheduled |= {x.group(1).lower() for x in own if x}
            if pairs and all(dst == "" and COPY_PATH.match(src) for src, dst in pairs):
                continue
        kept.append(line)
    missing = sorted(copies - scheduled)
    if missing:
        print("error: the uninstaller's copies %s are not deleted at the next restart" % ", ".join(missing))
        sys.exit(1)
    print("\n".join(kept))


if __name__ == "__main__":
    main()

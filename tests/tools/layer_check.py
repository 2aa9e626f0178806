#!/usr/bin/env python3
"""Checks that every include between the folders of src/ points down the
layers.

    layer_check.py SRC_DIR

A file may include its own folder and any folder of a lower rank. Folders of
one rank stay out of each other, but for the pairs in SIDEWAYS. A folder in
ONLY includes nothing beyond the folders it lists, whatever their rank. A
folder of SRC_DIR that the table does not know, or a tree without a single
include between folders, fails too: the check must not pass by seeing
nothing.
"""
import os
import re
import sys

# Lowest first. One rank per line.
LAYERS = [
    ["common"],
    ["package"],
    ["engine"],
    ["actions"],
    ["wizard", "background", "uninstall"],
    ["run", "resources"],
]
# (includer, included) of one rank.
SIDEWAYS = {("wizard", "background")}
# The uninstaller is a program of its own: no Package reading, no actions,
# no wizard.
ONLY = {"uninstall": {"common", "engine", "uninstall"}}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
SOURCES = (".h", ".cpp", ".rc")


def rank_of(folder):
    for rank, folders in enumerate(LAYERS):
        if folder in folders:
            return rank
    return None


def verdict(includer, included):
    """None when the include is allowed, else the reason."""
    if includer == included:
        return None
    if includer in ONLY and included not in ONLY[includer]:
        return f"{includer} includes only {', '.join(sorted(ONLY[includer]))}"
    a, b = rank_of(includer), rank_of(included)
    if b is None:
        return f"{included} is no folder of the layers"
    if b > a:
        return f"{included} lies above {includer}"
    if b == a and (includer, included) not in SIDEWAYS:
        return f"{included} and {includer} are of one rank"
    return None


def main():
    if len(sys.argv) != 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    root = sys.argv[1]
    problems, includes = [], 0
    for folder in sorted(os.listdir(root)):
        if not os.path.isdir(os.path.join(root, folder)):
            continue
        if rank_of(folder) is None:
            problems.append(f"{folder}/: a folder the layer table does not know")
            continue
        for base, _, names in os.walk(os.path.join(root, folder)):
            for name in sorted(names):
                if not name.endswith(SOURCES):
                    continue
                path = os.path.join(base, name)
                with open(path, encoding="utf-8", errors="replace") as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m or "/" not in m.group(1):
                            continue
                        includes += 1
                        reason = verdict(folder, m.group(1).split("/")[0])
                        if reason:
                            where = os.path.relpath(path, root)
                            problems.append(f"{where}:{number}: includes {m.group(1)}: {reason}")
    if includes == 0:
        problems.append("no include between folders found: wrong folder?")
    for p in problems:
        print(p)
    print(f"{includes} includes read, {len(problems)} against the layers")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())

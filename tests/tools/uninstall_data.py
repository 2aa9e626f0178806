#!/usr/bin/env python3
"""Prints the sections of an uninstall data file, one line each, for tests.

    uninstall_data.py FILE IMAGE_SIZE

The file is the uninstaller image (IMAGE_SIZE bytes) followed by sections
with an 8-byte head: u16 id, u16 flags, u32 body length. The place section
(4664) is listed with its install folder and uninstaller, the files section
(4661), the shortcut section (4662) and the folders made (4665) record by
record; other sections by their size. Anything that does not fit the layout is an error.
"""
import struct
import sys


def counted(data, pos):
    (n,) = struct.unpack_from("<H", data, pos)
    pos += 2
    if pos + n > len(data):
        raise ValueError("counted string runs past the section")
    return data[pos:pos + n].decode("latin-1"), pos + n


def main():
    data = open(sys.argv[1], "rb").read()
    pos = int(sys.argv[2])
    while pos < len(data):
        if pos + 8 > len(data):
            raise ValueError("section head cut short at %d" % pos)
        ident, flags, length = struct.unpack_from("<HHI", data, pos)
        body = data[pos + 8:pos + 8 + length]
        if len(body) != length:
            raise ValueError("section %d runs past the file" % ident)
        if ident == 4661:
            (count,) = struct.unpack_from("<I", body, 0)
            print("files %d" % count)
            p = 4
            for _ in range(count):
                folder, p = counted(body, p)
                name, p = counted(body, p)
                print("  file %s|%s|%d" % (folder, name, body[p]))
                p += 1
            if p != length:
                raise ValueError("files section length %d, records end at %d" % (length, p))
        elif ident == 4664:
            folder, p = counted(body, 0)
            uninstaller, p = counted(body, p)
            if p != length:
                raise ValueError("place section length %d, strings end at %d" % (length, p))
            print("place %s|%s" % (folder, uninstaller))
        elif ident == 4662:
            (count,) = struct.unpack_from("<I", body, 0)
            print("shortcuts %d" % count)
            p = 4
            for _ in range(count):
                depth = body[p]
                folder, p = counted(body, p + 1)
                name, p = counted(body, p)
                print("  link %d|%s|%s" % (depth, folder, name))
            if p != length:
                raise ValueError("shortcut section length %d, records end at %d" % (length, p))
        elif ident == 4665:
            (count,) = struct.unpack_from("<I", body, 0)
            print("made %d" % count)
            p = 4
            for _ in range(count):
                folder, p = counted(body, p)
                print("  made %s" % folder)
            if p != length:
                raise ValueError("made folders section length %d, records end at %d" % (length, p))
        else:
            print("section %d flags %d length %d" % (ident, flags, length))
        pos += 8 + length
    if pos != len(data):
        raise ValueError("trailing bytes")


if __name__ == "__main__":
    try:
        main()
    except (ValueError, struct.error, IndexError) as e:
        print("error: %s" % e)
        sys.exit(1)

#!/usr/bin/env python3
"""Reads pixels of a screenshot (any format imagemagick's convert reads).

  pixels.py check SHOT EXPECTED   EXPECTED holds lines "X Y RRGGBB"; prints
                                  each mismatch and exits 1 if there is one
  pixels.py box SHOT RRGGBB X Y W H
                                  prints "left top right bottom" (right and
                                  bottom exclusive) of the pixels of exactly
                                  that colour inside the region, or "none"
  pixels.py offset SHOT TEXT SHADOW X Y W H
                                  prints the offsets (dx dy, each within 8)
                                  at which every TEXT-coloured pixel of the
                                  region has a SHADOW-coloured or covered
                                  TEXT-coloured pixel, and some a shadow one:
                                  where a shadow drawn under the text lies
  pixels.py rows SHOT X Y W H     prints "uniform" when every row of the
                                  region holds one colour, else the first row
                                  that does not
"""
import os
import subprocess
import sys

# imagemagick's own convert: another program of that name may come first in
# the PATH.
CONVERT = "/usr/bin/convert" if os.path.exists("/usr/bin/convert") else "convert"


def load(path):
    data = subprocess.run([CONVERT, path, "-depth", "8", "ppm:-"], check=True,
                          stdout=subprocess.PIPE).stdout
    # P6 header: magic, width, height, maximum, each followed by whitespace.
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    width, height = int(fields[1]), int(fields[2])
    return width, height, data[pos + 1:]


def colour(image, x, y):
    width, height, pixels = image
    if not (0 <= x < width and 0 <= y < height):
        return None
    i = 3 * (y * width + x)
    return "%02X%02X%02X" % (pixels[i], pixels[i + 1], pixels[i + 2])


def main(argv):
    image = load(argv[2])
    if argv[1] == "check":
        bad = 0
        count = 0
        for line in open(argv[3]):
            parts = line.split()
            if len(parts) < 3:
                continue
            x, y, want = int(parts[0]), int(parts[1]), parts[2].upper()
            count += 1
            got = colour(image, x, y)
            if got != want:
                bad += 1
                if bad <= 20:
                    print("pixel %d,%d: %s, expected %s" % (x, y, got, want))
        print("%d of %d pixels as expected" % (count - bad, count))
        return 1 if bad or count == 0 else 0
    if argv[1] == "box":
        want = argv[3].upper()
        x0, y0, w, h = map(int, argv[4:8])
        xs, ys = [], []
        for y in range(y0, y0 + h):
            for x in range(x0, x0 + w):
                if colour(image, x, y) == want:
                    xs.append(x)
                    ys.append(y)
        print("%d %d %d %d" % (min(xs), min(ys), max(xs) + 1, max(ys) + 1) if xs else "none")
        return 0
    if argv[1] == "offset":
        text, shadow = argv[3].upper(), argv[4].upper()
        x0, y0, w, h = map(int, argv[5:9])
        region = {(x, y): colour(image, x, y) for y in range(y0, y0 + h + 8)
                  for x in range(x0, x0 + w + 8)}
        glyphs = [p for p in region if region[p] == text and
                  x0 <= p[0] < x0 + w and y0 <= p[1] < y0 + h]
        found = []
        for dy in range(-8, 9):
            for dx in range(-8, 9):
                under = [region.get((x + dx, y + dy)) for x, y in glyphs]
                if glyphs and all(c in (text, shadow) for c in under) and shadow in under:
                    found.append("%d %d" % (dx, dy))
        print(", ".join(found) if found else "none")
        return 0
    if argv[1] == "rows":
        x0, y0, w, h = map(int, argv[3:7])
        for y in range(y0, y0 + h):
            if len({colour(image, x, y) for x in range(x0, x0 + w)}) != 1:
                print("row %d differs" % y)
                return 1
        print("uniform")
        return 0
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))

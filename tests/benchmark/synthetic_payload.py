#!/usr/bin/env python3
# Writes the synthetic benchmark payload into a folder: about 200 MiB in
# 2000 files of mixed sizes (half text, three tenths random, a fifth zeros),
# the same files as the test tables of scripts/benchmark.sh describe.
import os, random, sys
out = sys.argv[1]
rng = random.Random(7)
sizes = [rng.randint(1024, 80 * 1024) for _ in range(1835)]
sizes += [rng.randint(256 * 1024, 768 * 1024) for _ in range(150)]
sizes += [rng.randint(2 << 20, 4 << 20) for _ in range(15)]
kinds = ["text", "text", "text", "text", "text", "random", "random", "random", "zeros", "zeros"]
words = b"setup install folder file window registry version disk "
for i, size in enumerate(sizes):
    os.makedirs(f"{out}/d{i % 50:02d}", exist_ok=True)
    kind = kinds[i % len(kinds)]
    r = random.Random(i + 1)
    if kind == "random":
        data = r.randbytes(size)
    elif kind == "zeros":
        data = bytes(size)
    else:  # words, with a jump now and then so that it is not one repeat
        parts, n = [], 0
        while n < size:
            k = r.randint(200, 4000)
            start = r.randrange(len(words))
            chunk = (words[start:] + words * (k // len(words) + 1))[:k]
            parts.append(chunk)
            n += k
        data = b"".join(parts)[:size]
    open(f"{out}/d{i % 50:02d}/f{i:04d}.bin", "wb").write(data)

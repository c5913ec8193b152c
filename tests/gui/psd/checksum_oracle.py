#!/usr/bin/env python3
"""An independent reading of the layer checksum, standard library only.

Reads lines "width height roundtrip word word ..." (decimal words, rows one after the other)
from standard input and prints, for each, the checksum and then every word made canonical,
all in decimal on one line.
"""
import struct
import sys


def f32(x):
    return struct.unpack('f', struct.pack('f', x))[0]


def canonical(word):
    alpha = word >> 24
    a = f32(alpha * f32(0.003921569))
    samples = [(word >> 16) & 0xFF, (word >> 8) & 0xFF, word & 0xFF]
    if alpha not in (0, 255):
        reciprocal = f32(1.0 / a)
        samples = [int(min(f32(c * reciprocal), 255.0)) for c in samples]
    inverse = f32(0.003921569)
    result = int(f32(a * 255.0)) << 24
    for k, c in enumerate(samples):
        value = f32(f32(f32(c * inverse) * a) * 255.0)
        result |= (int(value) & 0xFF) << (16 - 8 * k)
    return result


def checksum(width, height, words, roundtrip):
    value = 0
    for i in range(height):
        for j in range(width):
            x = words[i * width + j]
            if roundtrip:
                x = canonical(x)
            rotated = ((value >> 1) | (value << 31)) & 0xFFFFFFFF
            value = rotated ^ (x & 0xFEFEFEFE) ^ j ^ i
    return value


for line in sys.stdin:
    fields = [int(f) for f in line.split()]
    if not fields:
        continue
    width, height, roundtrip = fields[:3]
    words = fields[3:]
    out = [checksum(width, height, words, roundtrip)] + [canonical(w) for w in words]
    print(' '.join(str(v) for v in out))

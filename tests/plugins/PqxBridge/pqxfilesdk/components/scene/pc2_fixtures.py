#!/usr/bin/env python3
"""Point-cache files by Python's struct module alone, as an independent reader and writer.

    pc2_fixtures.py write FOLDER
        writes good.pc2 (2 points, 3 samples, start frame 10, sample rate 0.5) and the broken
        files bad_signature.pc2, bad_version.pc2, no_points.pc2, no_rate.pc2, no_samples.pc2,
        short.pc2 (3 samples promised, 1 held) and header_only.pc2.
    pc2_fixtures.py check FILE POINTS SAMPLES START RATE
        exits 0 when FILE holds that header and, for every coordinate i of the file, the value
        0.5 x (i + 1); otherwise prints what differs and exits 1.

Values 0.5 x (i + 1) are exact in floats and doubles, so both sides compare them exactly."""
import os
import struct
import sys

SIGNATURE = b"POINTCACHE2\0"


def header(points, samples, start, rate, version=1, signature=SIGNATURE):
    return signature + struct.pack("<iiffi", version, points, start, rate, samples)


def values(count):
    return struct.pack("<%df" % count, *[0.5 * (i + 1) for i in range(count)])


def write(folder):
    os.makedirs(folder, exist_ok=True)
    files = {
        "good.pc2": header(2, 3, 10.0, 0.5) + values(18),
        "bad_signature.pc2": header(2, 3, 10.0, 0.5, signature=b"POINTCACHE3\0") + values(18),
        "bad_version.pc2": header(2, 3, 10.0, 0.5, version=2) + values(18),
        "no_points.pc2": header(0, 3, 10.0, 0.5),
        "no_rate.pc2": header(2, 3, 10.0, 0.0) + values(18),
        "no_samples.pc2": header(2, 0, 10.0, 0.5),
        "short.pc2": header(2, 3, 10.0, 0.5) + values(6),
        "header_only.pc2": header(2, 3, 10.0, 0.5),
    }
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)
    return 0


def check(path, points, samples, start, rate):
    with open(path, "rb") as src:
        data = src.read()
    if len(data) < 32 or data[:12] != SIGNATURE:
        print("no point-cache header")
        return 1
    got = struct.unpack("<iiffi", data[12:32])
    want = (1, points, start, rate, samples)
    if got != want:
        print("header %r, expected %r" % (got, want))
        return 1
    count = points * 3 * samples
    if len(data) != 32 + 4 * count:
        print("%d bytes, expected %d" % (len(data), 32 + 4 * count))
        return 1
    if data[32:] != values(count):
        print("sample values differ")
        return 1
    return 0


def main(argv):
    if len(argv) == 3 and argv[1] == "write":
        return write(argv[2])
    if len(argv) == 7 and argv[1] == "check":
        return check(argv[2], int(argv[3]), int(argv[4]), float(argv[5]), float(argv[6]))
    print(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))

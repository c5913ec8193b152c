#!/usr/bin/env python3
"""Writes a small uncompressed little-endian TIFF with one strip per plane.

    tiff_fixture.py OUT WIDTH HEIGHT SAMPLES BITS FORMAT PHOTOMETRIC PLANAR HEX...

FORMAT 0 leaves the SampleFormat tag out. PLANAR 1 takes one hex string holding every
pixel's samples side by side, PLANAR 2 one hex string per sample.
"""
import struct
import sys


def main(argv):
    out, width, height, samples, bits, fmt, photometric, planar = argv[1], *map(int, argv[2:9])
    planes = [bytes.fromhex(h) for h in argv[9:]]
    tags = {
        256: (4, [width]),
        257: (4, [height]),
        258: (3, [bits] * samples),
        259: (3, [1]),
        262: (3, [photometric]),
        273: (4, [0] * len(planes)),
        277: (3, [samples]),
        278: (4, [height]),
        279: (4, [len(p) for p in planes]),
        284: (3, [planar]),
    }
    if fmt:
        tags[339] = (3, [fmt] * samples)
    size = {3: 2, 4: 4}
    ifd_offset = 8
    data_offset = ifd_offset + 2 + 12 * len(tags) + 4
    # Values longer than four bytes, then the strips.
    extra = bytearray()
    layout = {}
    for tag in sorted(tags):
        kind, values = tags[tag]
        if size[kind] * len(values) > 4:
            layout[tag] = data_offset + len(extra)
            extra += b"".join(struct.pack("<H" if kind == 3 else "<I", v) for v in values)
            if len(extra) % 2:
                extra += b"\0"
    strips_at = data_offset + len(extra)
    offsets, position = [], strips_at
    for plane in planes:
        offsets.append(position)
        position += len(plane)
    tags[273] = (4, offsets)
    if 273 in layout:
        start = layout[273] - data_offset
        extra[start:start + 4 * len(offsets)] = b"".join(struct.pack("<I", v) for v in offsets)
    entries = bytearray(struct.pack("<H", len(tags)))
    for tag in sorted(tags):
        kind, values = tags[tag]
        if tag in layout:
            field = struct.pack("<I", layout[tag])
        else:
            field = b"".join(struct.pack("<H" if kind == 3 else "<I", v) for v in values).ljust(4, b"\0")
        entries += struct.pack("<HHI", tag, kind, len(values)) + field
    entries += struct.pack("<I", 0)
    with open(out, "wb") as f:
        f.write(b"II*\0" + struct.pack("<I", ifd_offset) + entries + extra + b"".join(planes))


if __name__ == "__main__":
    main(sys.argv)

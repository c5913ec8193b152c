#!/usr/bin/env python3
"""Writes layered test documents, byte by byte, into the folder given as the argument.

Every sample follows Sample() below, which the tests compute the same way. Files:
  rgba8_<c>.psd, rgba16_<c>.psd  for c in raw, rle, zip, zippred: a 7 x 5 document with three
      layers (full size; 4 x 3 with channels in the order 0 1 2 -1, hidden, protected, a "luni"
      name; 3 x 3 without alpha, a local 8-bit Pascal name, "lsct", "lyid", mask data and
      blending ranges), resources 1005, 1024, 1057 and an odd-sized block, a 4-channel
      composite. 16-bit documents keep their layers in an "Lr16" block. The rle and zippred
      files store the layer count negated.
  version2.psd   a large-document header.
  nolayers.psd   a layer and mask section of length 0, a raw composite right after it.
"""
import os
import struct
import sys
import zlib

WIDTH, HEIGHT = 7, 5
COMPRESSIONS = {"raw": 0, "rle": 1, "zip": 2, "zippred": 3}
# (top, left, bottom, right), channel ids in file order
LAYERS = [((0, 0, 5, 7), [-1, 0, 1, 2]), ((1, 2, 4, 6), [0, 1, 2, -1]), ((2, 0, 5, 3), [0, 1, 2])]
COMPOSITE = 9


def Sample(layer, channel, x, y, depth):
    """Row 0 is a run of one value, so run-length rows carry repeats as well as literals."""
    base = (layer * 53 + (channel + 1) * 71) % 256
    v = base if y == 0 else (x * 37 + y * 11 + base + (x * y) % 7 * 19) % 256
    if channel == -1:
        v = 64 + v % 192
    return v if depth == 8 else (v * 257 + (x + 3 * y) % 200) % 65536


def be16(v):
    return struct.pack(">H", v & 0xFFFF)


def be32(v):
    return struct.pack(">I", v & 0xFFFFFFFF)


def packbits(row):
    out = bytearray()
    i, n = 0, len(row)
    while i < n:
        j = i
        while j + 1 < n and row[j + 1] == row[i] and j - i < 127:
            j += 1
        if j > i:
            out += bytes([257 - (j - i + 1), row[i]])
            i = j + 1
            continue
        k = i
        while k < n and k - i < 128 and not (k + 1 < n and row[k + 1] == row[k]):
            k += 1
        out += bytes([k - i - 1]) + row[i:k]
        i = k
    return bytes(out)


def plane(layer, channel, width, height, depth):
    return [[Sample(layer, channel, x, y, depth) for x in range(width)] for y in range(height)]


def row_bytes(row, depth):
    return b"".join(bytes([v]) if depth == 8 else be16(v) for v in row)


def rle_rows(rows, depth):
    coded = [packbits(row_bytes(r, depth)) for r in rows]
    return [be16(len(c)) for c in coded], coded


def encode(rows, depth, compression):
    """One layer channel: compression word and data."""
    if compression == 0:
        return be16(0) + b"".join(row_bytes(r, depth) for r in rows)
    if compression == 1:
        table, coded = rle_rows(rows, depth)
        return be16(1) + b"".join(table) + b"".join(coded)
    if compression == 3:
        mask = 0xFF if depth == 8 else 0xFFFF
        rows = [[r[0]] + [(r[i] - r[i - 1]) & mask for i in range(1, len(r))] if r else r for r in rows]
    return be16(compression) + zlib.compress(b"".join(row_bytes(r, depth) for r in rows))


def pascal(text, alignment):
    data = bytes([len(text)]) + text
    while len(data) % alignment:
        data += b"\0"
    return data


def tagged(key, data):
    return b"8BIM" + key + be32(len(data)) + data + (b"\0" if len(data) % 2 else b"")


def resources():
    version = be32(1) + b"\x01" + be32(4) + "Kvwr".encode("utf-16-be") + be32(3) + "Kvr".encode("utf-16-be") + be32(1)
    blocks = [
        (1005, b"", be32(72 << 16) + be16(1) + be16(1) + be32(72 << 16) + be16(1) + be16(1)),
        (1024, b"", be16(1)),
        (1057, b"", version),
        (4000, b"ab", b"xyz"),
    ]
    out = b""
    for ident, name, data in blocks:
        out += b"8BIM" + be16(ident) + pascal(name, 2) + be32(len(data)) + data + (b"\0" if len(data) % 2 else b"")
    return out


def layer_info(depth, compression, negative):
    records, channel_data = b"", b""
    for index, ((top, left, bottom, right), ids) in enumerate(LAYERS):
        w, h = right - left, bottom - top
        datas = [encode(plane(index, c, w, h, depth), depth, compression) for c in ids]
        record = struct.pack(">iiii", top, left, bottom, right) + be16(len(ids))
        for c, data in zip(ids, datas):
            record += struct.pack(">h", c) + be32(len(data))
        key, opacity, flags = [(b"norm", 255, 0x08), (b"mul ", 128, 0x0B), (b"diss", 200, 0x08)][index]
        record += b"8BIM" + key + bytes([opacity, 0, flags, 0])
        mask = ranges = b""
        blocks = b""
        if index == 0:
            name = b"Background"
        elif index == 1:
            name = b"L1"
            text = "\u00dcn\u00efcode \u2603"
            blocks += tagged(b"luni", be32(len(text)) + text.encode("utf-16-be") + (b"\0\0" if len(text) % 2 else b""))
        else:
            name = "Gr\u00fcn".encode("utf-8")
            blocks += tagged(b"lsct", be32(0) + b"8BIM" + b"norm") + tagged(b"lyid", be32(42))
            mask = struct.pack(">iiii", 2, 0, 5, 3) + b"\xff\x00" + b"\0\0"
            ranges = b"".join(be32(0x0000FFFF) + be32(0x0000FFFF) for _ in range(5))
        extra = be32(len(mask)) + mask + be32(len(ranges)) + ranges + pascal(name, 4) + blocks
        records += record + be32(len(extra)) + extra
        channel_data += b"".join(datas)
    count = -len(LAYERS) if negative else len(LAYERS)
    info = struct.pack(">h", count) + records + channel_data
    return info + (b"\0" if len(info) % 2 else b"")


def composite(depth, compression):
    planes = [plane(COMPOSITE, c, WIDTH, HEIGHT, depth) for c in (0, 1, 2, -1)]
    if compression == 0:
        return be16(0) + b"".join(row_bytes(r, depth) for p in planes for r in p)
    if compression == 1:
        tables, rows = b"", b""
        for p in planes:
            table, coded = rle_rows(p, depth)
            tables += b"".join(table)
            rows += b"".join(coded)
        return be16(1) + tables + rows
    rows = [r for p in planes for r in p]
    return encode(rows, depth, compression)


def header(version, depth):
    return b"8BPS" + be16(version) + b"\0" * 6 + be16(4) + be32(HEIGHT) + be32(WIDTH) + be16(depth) + be16(3)


def document(depth, compression, negative):
    info = layer_info(depth, compression, negative)
    if depth == 8:
        section = be32(len(info)) + info + be32(0)
    else:
        section = be32(0) + be32(0) + b"8BIM" + b"Lr16" + be32(len(info)) + info
    res = resources()
    return (header(1, depth) + be32(0) + be32(len(res)) + res + be32(len(section)) + section
            + composite(depth, compression))


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    files = {}
    for name, compression in COMPRESSIONS.items():
        negative = name in ("rle", "zippred")
        for depth in (8, 16):
            files["rgba%d_%s.psd" % (depth, name)] = document(depth, compression, negative)
    files["version2.psd"] = header(2, 8) + be32(0) * 3 + be16(0) + b"\0" * (WIDTH * HEIGHT * 4)
    files["nolayers.psd"] = header(1, 8) + be32(0) + be32(0) + be32(0) + composite(8, 0)
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)


if __name__ == "__main__":
    main()

#!/usr/bin/env python3
"""Writes blocks of the native container file, valid and malformed, from short descriptions.

Usage:
    pqx_fixtures.py all FOLDER         every named fixture as FOLDER/<name>.bin or .txt
    pqx_fixtures.py names              the names, one a line: <name> <bin|txt> <parses|refused>
    pqx_fixtures.py binary DESCRIPTION [--big] OUT
    pqx_fixtures.py text DESCRIPTION OUT

A binary block starts at offset 0 of its file and ends with the 13-byte null record. Its
description is a Python literal: a list of records (name, values[, children]), each value a
pair (code, payload): "C"/"Z" one byte, "Y" 16 bits, "I"/"F" 32 bits, "D"/"L" 64 bits, "S"/"R"
bytes or text, and an array code ("b c d f h i l") with a list of elements, or a dict with the
keys elements, deflate (bool), count, encoding, length and data overriding the header and the
stored bytes. Text blocks are given as their text. Python's struct and zlib write everything;
nothing of the SDK is used.
"""

import ast
import os
import struct
import sys
import zlib

SCALARS = {"C": "B", "Z": "B", "Y": "h", "I": "i", "F": "f", "D": "d", "L": "q"}
ARRAYS = {"d": "d", "f": "f", "l": "q", "i": "i", "h": "h", "b": "B", "c": "B"}


def as_bytes(payload):
    return payload.encode("latin-1") if isinstance(payload, str) else bytes(payload)


def value_bytes(code, payload, order):
    if code in SCALARS:
        if code == "C" and isinstance(payload, str):
            payload = ord(payload)
        return code.encode() + struct.pack(order + SCALARS[code], payload)
    if code in ("S", "R"):
        if isinstance(payload, dict):
            data = as_bytes(payload["data"])
            return code.encode() + struct.pack(order + "I", payload.get("length", len(data))) + data
        data = as_bytes(payload)
        return code.encode() + struct.pack(order + "I", len(data)) + data
    if code in ARRAYS:
        layout = payload if isinstance(payload, dict) else {"elements": payload}
        elements = layout.get("elements", [])
        raw = struct.pack(order + ARRAYS[code] * len(elements), *elements)
        deflate = layout.get("deflate", False)
        data = layout.get("data")
        data = as_bytes(data) if data is not None else (zlib.compress(raw, 1) if deflate else raw)
        count = layout.get("count", len(elements))
        encoding = layout.get("encoding", 1 if deflate else 0)
        length = layout.get("length", len(data))
        # The encoding word is stored as it is in both byte orders.
        return (code.encode() + struct.pack(order + "I", count) + struct.pack("<I", encoding) +
                struct.pack(order + "I", length) + data)
    return code.encode() + as_bytes(payload)


def record_bytes(record, at, order):
    """The bytes of one record written at offset at, its children after its value list."""
    name, values = record[0], record[1]
    children = record[2] if len(record) > 2 else None
    listing = b"".join(value_bytes(code, payload, order) for code, payload in values)
    name_bytes = as_bytes(name)
    head = 13 + len(name_bytes)
    nested = b""
    if children is not None:
        nested = block_bytes(children, at + head + len(listing), order)
    end = at + head + len(listing) + len(nested)
    return struct.pack(order + "IIIB", end, len(values), len(listing), len(name_bytes)) + name_bytes + listing + nested


def block_bytes(records, at, order, null=True):
    out = b""
    for record in records:
        out += record_bytes(record, at + len(out), order)
    return out + (bytes(13) if null else b"")


def binary(records, big=False):
    return block_bytes(records, 0, ">" if big else "<")


def patched(data, at, value, order="<"):
    return data[:at] + struct.pack(order + "I", value) + data[at + 4:]


def malformed_binary():
    """Named binary fixtures the reader must refuse (whole block) or read as neutral values."""
    two = binary([("A", [("I", 1)]), ("B", [("I", 2)])])
    first_end = struct.unpack("<I", two[:4])[0]
    out = {}
    out["end-at-own-record"] = ("refused", patched(two, 0, 14))
    out["end-equal-previous"] = ("refused", patched(two, first_end, first_end))
    out["end-points-back"] = ("refused", patched(two, first_end, 2))
    out["end-past-file"] = ("refused", patched(two, first_end, len(two) + 100))
    out["end-inside-header"] = ("refused", patched(two, 0, 5))
    out["list-length-past-record"] = ("refused", patched(two, 8, 200))
    out["string-length-past-list"] = ("refused", binary([("A", [("S", {"data": "ab", "length": 90})])]))
    out["raw-length-past-list"] = ("refused", binary([("A", [("R", {"data": "ab", "length": 0x7FFFFFF0})])]))
    short = binary([("A", [("I", 1)])])
    # An 'I' value with two of its four bytes inside the list.
    out["last-value-past-list"] = ("refused", struct.pack("<IIIB", 17, 1, 3, 1) + b"AI\x01\x00" + bytes(13))
    out["count-without-values"] = ("refused", patched(short, 4, 0x7FFFFFFF))
    out["unknown-code"] = ("refused", binary([("A", [("I", 1), ("X", b"\x00")])]))
    out["no-null-record"] = ("refused", binary([("A", [("I", 1)])])[:-13])
    nested = binary([("P", [("I", 1)], [("Q", [("I", 2)]), ("R", [("I", 3)])])])
    # The inner second record's end offset points past the outer record's end.
    inner = 13 + 1 + 5
    second_inner = inner + struct.unpack("<I", nested[inner:inner + 4])[0] - inner
    out["nested-crosses-parent"] = ("child-refused", patched(nested, second_inner, len(nested) - 1))
    # Blocks that parse, whose arrays read as empty.
    doubles = [1.0, 2.0, 3.0]
    out["array-length-not-count-size"] = ("empty-arrays", binary([("A", [("d", {"elements": doubles, "length": 16,
                                                                                "data": bytes(16)})])]))
    out["array-count-too-large"] = ("empty-arrays", binary([("A", [("d", {"count": 0x40000001, "data": b""})])]))
    out["array-size-wraps"] = ("empty-arrays", binary([("A", [("d", {"count": 0x20000000, "data": b""})])]))
    out["array-encoding-2"] = ("empty-arrays", binary([("A", [("d", {"elements": doubles, "encoding": 2})])]))
    stream = zlib.compress(struct.pack("<3d", *doubles), 1)
    out["deflate-too-short"] = ("empty-arrays", binary([("A", [("d", {"count": 3, "encoding": 1,
                                                                      "data": stream[:-6]})])]))
    longer = zlib.compress(struct.pack("<4d", 1, 2, 3, 4), 1)
    out["deflate-too-long"] = ("empty-arrays", binary([("A", [("d", {"count": 3, "encoding": 1, "data": longer})])]))
    out["deflate-trailing-bytes"] = ("empty-arrays", binary([("A", [("d", {"count": 3, "encoding": 1,
                                                                           "data": stream + b"\x00\x00"})])]))
    out["deflate-bomb-claim"] = ("empty-arrays", binary([("A", [("d", {"count": 0x3FFFFFFF, "encoding": 1,
                                                                       "data": stream})])]))
    out["array-short-header"] = ("empty-arrays", binary([("A", [("I", 7), ("S", "abcdefghijk")])]))
    return out


def valid_binary():
    doubles = [1.5, -2.25, 3.0]
    records = [
        ("Model", [("S", b"Cube\x00\x01Model"), ("I", 5)], [("Vertices", [("d", doubles)]),
                                                              ("Deflated", [("d", {"elements": doubles,
                                                                                   "deflate": True})])]),
        ("Scalars", [("C", "x"), ("Z", 1), ("Y", -3), ("I", -7), ("F", 0.5), ("D", 2.5), ("L", -(1 << 40))]),
        ("Raw", [("R", b"\x00\x01\x02\xff")]),
        ("Arrays", [("f", [1.0, 2.0]), ("l", [1 << 40]), ("i", [-1, 2]), ("h", [-2, 3]), ("b", [0, 1]),
                    ("c", [250, 7])]),
    ]
    return {"valid": binary(records), "valid-be": binary(records, big=True)}


def text_fixtures():
    """(expectation, text) by name."""
    return {
        "text-model": ("parses", 'Model: "Cube", "Mesh" {\n    Version: 232\n    Count: 3\n}\nAfter: 1\n'),
        "text-braces-in-quotes": ("parses", 'A: "x{y", "}" , 2\nB: 3\n'),
        "text-empty-block": ("parses", 'A: 1 { }\nB: 2\n'),
        "text-forged-marker": ("parses", 'A: 0@, "1@" \x0112@\nB: 3\n'),
        "text-long-line": ("parses", "Long: " + ",".join(["1234567"] * 1250) + "\n"),
        "text-array": ("parses", 'Values: *3 {\n    a: 1,2,3\n}\n'),
        "text-unclosed": ("refused", 'A: { {\n B: "unterminated\n'),
    }


def all_fixtures():
    """(file name, expectation, bytes) of every named fixture."""
    out = []
    for name, data in valid_binary().items():
        out.append((name + ".bin", "parses", data))
    for name, (expect, data) in malformed_binary().items():
        out.append((name + ".bin", expect, data))
    for name, (expect, text) in text_fixtures().items():
        out.append((name + ".txt", expect, text.encode("latin-1")))
    return out


def main(argv):
    if len(argv) >= 2 and argv[0] == "all":
        os.makedirs(argv[1], exist_ok=True)
        for name, _, data in all_fixtures():
            with open(os.path.join(argv[1], name), "wb") as out:
                out.write(data)
        return 0
    if argv[:1] == ["names"]:
        for name, expect, _ in all_fixtures():
            print(name, expect)
        return 0
    if len(argv) >= 3 and argv[0] == "binary":
        data = binary(ast.literal_eval(argv[1]), big="--big" in argv)
        with open(argv[-1], "wb") as out:
            out.write(data)
        return 0
    if len(argv) == 3 and argv[0] == "text":
        with open(argv[2], "wb") as out:
            out.write(argv[1].encode("latin-1"))
        return 0
    sys.stderr.write(__doc__)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

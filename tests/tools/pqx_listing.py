#!/usr/bin/env python3
"""Lists a binary native container file, read independently of the SDK.

Usage: pqx_listing.py FILE [--lines]

Prints JSON: the file start, then each section's records (names, value codes and payloads,
nested blocks), the null record ending each block and the footer that follows. With --lines it
prints one line per item instead, which tests compare as text:

    start magic=<text> order=<byte> version=<n>
    record <path> at=<offset> end=<offset> count=<n> length=<n> [block]
    value <path> <index> <code> <payload>
    null <depth> at=<offset>
    (a header extension, when the file has one, is listed first like a section's records)
    section <index> start=<offset>
    footer id=<hex or none> padding=<n> distance=<n> version=<n> signature=<hex> end=<offset>
    error <text>

A section's footer holds the distance back from its own distance word to the section's start
(0 for section 0); a distance that leads elsewhere breaks the file. An enciphered file cannot
be listed past its key block.

Strings of the form "B" 0x00 0x01 "A" are given joined back as "A::B". Raw bytes are given in
hexadecimal, arrays as their elements (inflated when deflated). Exits with 1 when the file
breaks the encoding.
"""

import json
import struct
import sys
import zlib

MAGICS = (b"Velmora PQX Binary  \x00", b"Orvantis PQX Binary \x00")
SCALARS = {"C": ("B", 1), "Z": ("B", 1), "Y": ("h", 2), "I": ("i", 4), "F": ("f", 4), "D": ("d", 8), "L": ("q", 8)}
SIGNATURE = bytes.fromhex("4b5051589e27c3610db472e8155fa93c")
ARRAYS = {"d": ("d", 8), "f": ("f", 4), "l": ("q", 8), "i": ("i", 4), "h": ("h", 2), "b": ("B", 1), "c": ("B", 1)}


class Broken(Exception):
    pass


class Reader:
    def __init__(self, data):
        self.data = data
        self.order = "<"

    def take(self, at, size):
        if at < 0 or at + size > len(self.data):
            raise Broken("read of %d bytes at %d past the end %d" % (size, at, len(self.data)))
        return self.data[at:at + size]

    def number(self, at, code):
        size = struct.calcsize(code)
        return struct.unpack(self.order + code, self.take(at, size))[0]


def text_of(raw):
    return raw.decode("latin-1")


def read_value(r, at, end):
    code = chr(r.take(at, 1)[0])
    at += 1
    if code in SCALARS:
        fmt, size = SCALARS[code]
        value = r.number(at, fmt)
        if code == "C":
            value = chr(value)
        return {"code": code, "value": value}, at + size
    if code in ("S", "R"):
        length = r.number(at, "I")
        raw = r.take(at + 4, length)
        if code == "R":
            return {"code": code, "value": raw.hex()}, at + 4 + length
        split = raw.find(b"\x00\x01")
        text = text_of(raw) if split < 0 else text_of(raw[split + 2:]) + "::" + text_of(raw[:split])
        return {"code": code, "value": text}, at + 4 + length
    if code in ARRAYS:
        fmt, size = ARRAYS[code]
        count = r.number(at, "I")
        encoding = r.take(at + 4, 4)
        byte_length = r.number(at + 8, "I")
        payload = r.take(at + 12, byte_length)
        if encoding[0] == 0:
            if byte_length != count * size or count == 0:
                raise Broken("raw array of %d elements holds %d bytes" % (count, byte_length))
            elements = payload
        elif encoding[0] == 1:
            elements = zlib.decompress(payload)
            if len(elements) != count * size:
                raise Broken("deflated array of %d elements inflates to %d bytes" % (count, len(elements)))
        else:
            raise Broken("array encoding %d" % encoding[0])
        items = list(struct.unpack(r.order + fmt * count, elements))
        return {"code": code, "count": count, "encoding": encoding.hex(), "byte_length": byte_length,
                "items": items}, at + 12 + byte_length
    raise Broken("unknown value code %r at %d" % (code, at - 1))


def read_block(r, at, depth, path):
    """Records from at up to the null record; gives the records, the null record's offset and
    the offset after it."""
    if depth > 200:
        raise Broken("blocks nested deeper than 200")
    records = []
    previous_end = 0
    while True:
        end = r.number(at, "I")
        count = r.number(at + 4, "I")
        length = r.number(at + 8, "I")
        name_length = r.take(at + 12, 1)[0]
        if end == 0 and count == 0 and length == 0 and name_length == 0:
            return records, at, at + 13
        if end <= previous_end or end <= at:
            raise Broken("record at %d ends at %d, not after %d" % (at, end, max(previous_end, at)))
        name = text_of(r.take(at + 13, name_length))
        values_at = at + 13 + name_length
        values_end = values_at + length
        if values_end > end:
            raise Broken("values of record %s at %d overflow its end %d" % (name, at, end))
        values = []
        cursor = values_at
        while cursor < values_end:
            value, cursor = read_value(r, cursor, values_end)
            values.append(value)
        if cursor != values_end or len(values) != count:
            raise Broken("record %s at %d: %d values in %d bytes, header says %d in %d"
                         % (name, at, len(values), cursor - values_at, count, length))
        record = {"name": name, "at": at, "end": end, "count": count, "length": length, "values": values}
        if values_end < end:
            children, null_at, after = read_block(r, values_end, depth + 1, path + [name])
            if after != end:
                raise Broken("block of record %s ends at %d, record at %d" % (name, after, end))
            record["children"] = children
            record["null_record"] = null_at
        records.append(record)
        previous_end = end
        at = end


def read_footer(r, at):
    # A footer that closes an old file's content as section 0 has no identifier: its signature
    # follows the padding directly.
    bare = at + 16 - at % 16
    if bare + 144 <= len(r.data) and r.take(bare + 128, 16) == SIGNATURE and not any(r.take(at, bare - at)):
        identifier = b""
    else:
        identifier = r.take(at, 16)
        at += 16
    padding = 16 - at % 16
    if any(r.take(at, padding)):
        raise Broken("footer padding at %d is not zero" % at)
    at += padding
    distance = r.number(at, "I")
    version = r.number(at + 4, "i")
    if any(r.take(at + 8, 120)):
        raise Broken("footer block at %d holds more than its distance and version" % at)
    signature = r.take(at + 128, 16)
    return {"identifier": identifier.hex(), "padding": padding, "distance_at": at, "distance": distance,
            "version": version, "signature": signature.hex(), "end": at + 144}


def listing(data):
    r = Reader(data)
    start = r.take(0, 27)
    if start[:21] not in MAGICS:
        raise Broken("no binary magic")
    if start[22] != 0:
        r.order = ">"
    result = {"magic": text_of(start[:20]), "mark": start[21], "order": start[22], "version": r.number(23, "i"),
              "sections": []}
    at = 27
    records, null_at, after = read_block(r, at, 0, [])
    # A header extension is a block of its own, ended by a null record, before section 0.
    if len(records) == 1 and records[0]["name"] == "PQXHeaderExtension" and "children" in records[0]:
        result["header"] = {"records": records, "null_record": null_at}
        at = after
    while at < len(data):
        records, null_at, after = read_block(r, at, 0, [])
        footer = read_footer(r, after)
        expected = 0 if not result["sections"] else footer["distance_at"] - at
        if footer["distance"] != expected:
            raise Broken("footer of the section at %d holds distance %d, not %d" % (at, footer["distance"], expected))
        result["sections"].append({"start": at, "records": records, "null_record": null_at, "footer": footer})
        at = footer["end"]
    return result


def payload_text(value):
    if "items" in value:
        return "%s %d [%s]" % (value["encoding"], value["byte_length"], ",".join(repr(i) for i in value["items"]))
    return repr(value["value"]) if isinstance(value["value"], float) else str(value["value"])


def print_lines(records, path, depth, out):
    for record in records:
        name = path + "/" + record["name"]
        tail = " block" if "children" in record else ""
        out.append("record %s at=%d end=%d count=%d length=%d%s"
                   % (name, record["at"], record["end"], record["count"], record["length"], tail))
        for index, value in enumerate(record["values"]):
            out.append("value %s %d %s %s" % (name, index, value["code"], payload_text(value)))
        if "children" in record:
            print_lines(record["children"], name, depth + 1, out)
            out.append("null %d at=%d" % (depth + 1, record["null_record"]))


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    with open(sys.argv[1], "rb") as handle:
        data = handle.read()
    lines = "--lines" in sys.argv[2:]
    try:
        result = listing(data)
    except (Broken, zlib.error, struct.error) as error:
        print(("error %s" % error) if lines else json.dumps({"error": str(error)}))
        return 1
    if not lines:
        print(json.dumps(result, indent=1))
        return 0
    out = ["start magic=%s order=%d version=%d" % (result["magic"], result["order"], result["version"])]
    if "header" in result:
        print_lines(result["header"]["records"], "", 0, out)
        out.append("null 0 at=%d" % result["header"]["null_record"])
    for index, section in enumerate(result["sections"]):
        out.append("section %d start=%d" % (index, section["start"]))
        print_lines(section["records"], "", 0, out)
        out.append("null 0 at=%d" % section["null_record"])
        f = section["footer"]
        out.append("footer id=%s padding=%d distance=%d version=%d signature=%s end=%d"
                   % (f["identifier"] or "none", f["padding"], f["distance"], f["version"], f["signature"], f["end"]))
    print("\n".join(out))
    return 0


if __name__ == "__main__":
    sys.exit(main())

#!/usr/bin/env python3
"""Lists the container structure of a Kalvex stream file (scene, settings or undo file).

Reads the header, the class table and the contents table with nothing but the standard
library, as an independent check of the writer. Prints one item per line:

    version <n>
    table position <n>          (503 and later)
    thumbnail position <n>      (505 and later)
    header word <n>             (505 and later)
    classes <count>             (502 and later)
    class <name> <file version>
    contents <count>            (503 and later)
    entry <index> <class name> <position> <length>

Usage: stream_listing.py FILE
"""

import struct
import sys


class Reader:
    def __init__(self, data):
        self.data = data
        self.pos = 0

    def take(self, size):
        if self.pos + size > len(self.data):
            raise ValueError(f"file ends at {len(self.data)}, needed {size} bytes at {self.pos}")
        chunk = self.data[self.pos:self.pos + size]
        self.pos += size
        return chunk

    def i32(self):
        return struct.unpack("<i", self.take(4))[0]

    def i64(self):
        return struct.unpack("<q", self.take(8))[0]

    def text(self):
        size = struct.unpack("<I", self.take(4))[0]
        return self.take(size).decode("utf-8")


def listing(data):
    reader = Reader(data)
    lines = []
    version = reader.i32()
    lines.append(f"version {version}")
    table = None
    if version > 502:
        table = reader.i64()
        lines.append(f"table position {table}")
    if version > 504:
        lines.append(f"thumbnail position {reader.i64()}")
        lines.append(f"header word {reader.i32()}")
        reader.pos = 268
    if version > 501:
        count = reader.i32()
        lines.append(f"classes {count}")
        for _ in range(count):
            name = reader.text()
            lines.append(f"class {name} {reader.i32()}")
    if table is not None:
        reader.pos = table
        count = reader.i32()
        lines.append(f"contents {count}")
        for index in range(count):
            name = reader.text()
            position = reader.i64()
            length = reader.i64()
            lines.append(f"entry {index} {name} {position} {length}")
    return lines


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    with open(argv[1], "rb") as handle:
        data = handle.read()
    try:
        lines = listing(data)
    except (ValueError, UnicodeDecodeError, struct.error) as error:
        sys.stderr.write(f"{argv[1]}: {error}\n")
        return 1
    sys.stdout.write("\n".join(lines) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

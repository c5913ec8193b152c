#!/usr/bin/env python3
"""Lists what a level file holds, read with nothing but the standard library, as an
independent check of the writers.

A binary level file (".bio", the stream container, then the level records) is listed as

    levels <count>
    level <name> <index> <face type> <faces> <vertices> <coordinates>
    vertex <x> <y> <z>                  (each, %g)
    tc <u> <v>                          (each, %g)
    face <v1> ... [/ <t1> ...]          (each)

and an OBJ text file (".obj") as counts and the references' ranges:

    v <count>
    vt <count>
    f <count> corners <count>
    g <name>                            (each group line, in order)
    vertex references <min> <max>
    coordinate references <min> <max>   (only when any)

Usage: level_listing.py FILE
"""

import os
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from stream_listing import Reader  # noqa: E402


def container_data_start(reader):
    """Skips the stream header and class table; returns nothing, leaves the reader at the data."""
    version = reader.i32()
    if version > 504:
        reader.pos = 268
    elif version > 502:
        reader.i64()
    if version > 501:
        for _ in range(reader.i32()):
            reader.text()
            reader.i32()


def bio_listing(data):
    reader = Reader(data)
    container_data_start(reader)
    lines = []
    count = reader.i32()
    lines.append(f"levels {count}")
    for _ in range(count):
        name = reader.text()
        index, face_type, faces, vertices, coordinates = (reader.i32() for _ in range(5))
        if min(faces, vertices, coordinates) < 0:
            raise ValueError(f"negative count in level {name}")
        lines.append(f"level {name} {index} {face_type} {faces} {vertices} {coordinates}")
        for _ in range(vertices):
            x, y, z = struct.unpack("<3f", reader.take(12))
            lines.append(f"vertex {x:g} {y:g} {z:g}")
        for _ in range(coordinates):
            u, v = struct.unpack("<2f", reader.take(8))
            lines.append(f"tc {u:g} {v:g}")
        for _ in range(faces):
            refs = [reader.i32() for _ in range(reader.i32())]
            line = "face " + " ".join(str(r) for r in refs)
            if coordinates:
                line += " / " + " ".join(str(reader.i32()) for _ in range(reader.i32()))
            lines.append(line)
    return lines


def obj_listing(text):
    counts = {"v": 0, "vt": 0, "f": 0}
    corners = 0
    groups = []
    vertex_refs, tc_refs = [], []
    for line in text.splitlines():
        parts = line.split()
        if not parts:
            continue
        if parts[0] in counts:
            counts[parts[0]] += 1
        if parts[0] == "g":
            groups.append(" ".join(parts[1:]))
        if parts[0] == "f":
            for corner in parts[1:]:
                corners += 1
                fields = corner.split("/")
                vertex_refs.append(int(fields[0]))
                if len(fields) > 1 and fields[1]:
                    tc_refs.append(int(fields[1]))
    lines = [f"v {counts['v']}", f"vt {counts['vt']}", f"f {counts['f']} corners {corners}"]
    lines += [f"g {name}" for name in groups]
    if vertex_refs:
        lines.append(f"vertex references {min(vertex_refs)} {max(vertex_refs)}")
    if tc_refs:
        lines.append(f"coordinate references {min(tc_refs)} {max(tc_refs)}")
    return lines


def main(argv):
    if len(argv) != 2:
        sys.stderr.write(__doc__)
        return 2
    with open(argv[1], "rb") as handle:
        data = handle.read()
    try:
        if argv[1].lower().endswith(".obj"):
            lines = obj_listing(data.decode("utf-8"))
        else:
            lines = bio_listing(data)
    except (ValueError, UnicodeDecodeError, struct.error) as error:
        sys.stderr.write(f"{argv[1]}: {error}\n")
        return 1
    sys.stdout.write("\n".join(lines) + "\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))

#!/usr/bin/env python3
"""Writes the seed corpus of the archive target into the folder given as the argument:
archives of python's zipfile, stored and deflated, with folders, long and hostile names,
and one with a damaged entry."""
import os
import sys
import zipfile


def write(folder, name, entries, method=zipfile.ZIP_DEFLATED):
    path = os.path.join(folder, name)
    with zipfile.ZipFile(path, "w", method) as z:
        for entry, data in entries:
            z.writestr(zipfile.ZipInfo(entry), data)
    return path


def main(folder):
    os.makedirs(folder, exist_ok=True)
    write(folder, "empty.zip", [])
    write(folder, "one.zip", [("scene.kvx", b"scene " * 40)])
    write(folder, "stored.zip", [("a.txt", b"alpha"), ("b.txt", b"beta")], zipfile.ZIP_STORED)
    write(folder, "folders.zip", [("d/", b""), ("d/f.txt", b"in d"), ("e/g.txt", b"no folder")])
    write(folder, "hostile.zip", [("../x", b"up"), ("a/../../x", b"up"), ("/abs/x", b"abs"), ("ok", b"ok")])
    write(folder, "long.zip", [("n" * 300 + "/", b""), ("n" * 300 + "/" + "m" * 220, b"long")])
    damaged = write(folder, "damaged.zip", [("first", b"good"), ("second", b"MARKER" * 50)], zipfile.ZIP_STORED)
    data = bytearray(open(damaged, "rb").read())
    data[data.index(b"MARKER") + 100] ^= 1
    open(damaged, "wb").write(data)


if __name__ == "__main__":
    main(sys.argv[1])

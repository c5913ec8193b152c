#!/usr/bin/env python3
"""Writes the seed corpus of the TIFF target into the folder given as the first argument:
hand-built files of every layout the readers take (tests/image/data/tiff_fixture.py), and,
when ImageMagick's convert is given as the second argument, its compressed, tiled, palette
and 1-bit files."""
import os
import struct
import subprocess
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "image", "data"))
import tiff_fixture  # noqa: E402


def fixture(folder, name, layout, planes):
    tiff_fixture.main(["tiff_fixture", os.path.join(folder, name)] + [str(v) for v in layout] + planes)


def floats(*values):
    return struct.pack("<%df" % len(values), *values).hex()


def main(folder, convert=None):
    os.makedirs(folder, exist_ok=True)
    fixture(folder, "u16.tif", [3, 1, 1, 16, 1, 1, 1], ["ffff00000080"])
    fixture(folder, "s16.tif", [2, 1, 1, 16, 2, 1, 1], ["0180ff7f"])
    fixture(folder, "half.tif", [5, 1, 1, 16, 3, 1, 1], ["003c0100007c00fc007e"])
    fixture(folder, "f24.tif", [2, 1, 1, 24, 3, 1, 1], ["00803f010000"])
    fixture(folder, "grey32.tif", [4, 1, 1, 32, 3, 1, 1], [floats(0, 0.25, 0.5, 1)])
    fixture(folder, "wz32.tif", [4, 1, 1, 32, 1, 0, 1], ["00000000ffffff00" * 2])
    fixture(folder, "rgb32.tif", [2, 2, 3, 32, 3, 2, 1], [floats(*range(12))])
    fixture(folder, "planes32.tif", [2, 2, 3, 32, 3, 2, 2], [floats(1, 2, 3, 4), floats(5, 6, 7, 8), floats(9, 10, 11, 12)])
    fixture(folder, "rgba8.tif", [2, 1, 4, 8, 1, 2, 1], ["0a141e28323c4650"])
    fixture(folder, "mono.tif", [16, 2, 1, 1, 1, 0, 1], ["00ff" + "f00f"])
    if convert:
        picture = [convert, "-size", "16x12", "gradient:#ff2000-#1040ff", "-alpha", "off", "-depth", "8"]
        for name, options in [("lzw.tif", ["-compress", "LZW"]), ("zip.tif", ["-compress", "Zip"]),
                              ("rle.tif", ["-compress", "RLE"]), ("jpeg.tif", ["-compress", "JPEG"]),
                              ("tiled.tif", ["-define", "tiff:tile-geometry=16x16"]),
                              ("palette.tif", ["-type", "Palette"]), ("bw.tif", ["-monochrome"]),
                              ("grey4.tif", ["-colorspace", "Gray", "-depth", "4"])]:
            subprocess.run(picture + options + [os.path.join(folder, name)], check=True)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2] if len(sys.argv) > 2 else None)

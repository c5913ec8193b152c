#!/usr/bin/env python3
"""Independent references for the container value tests, from Python's own zlib and float.

    compress LEVEL FILE   the zlib stream of the file's bytes at the level, in hexadecimal
    inflate FILE          the inflated bytes of the file's zlib stream, in hexadecimal
    numbers FILE          for each line "f|d TEXT HEX" (HEX the value's bytes, little-endian):
                          "ok" when float(TEXT) stored as a float or a double gives those bytes
"""
import struct
import sys
import zlib


def main():
    command = sys.argv[1]
    if command == "compress":
        with open(sys.argv[3], "rb") as handle:
            print(zlib.compress(handle.read(), int(sys.argv[2])).hex())
    elif command == "inflate":
        with open(sys.argv[2], "rb") as handle:
            print(zlib.decompress(handle.read()).hex())
    elif command == "numbers":
        with open(sys.argv[2]) as handle:
            for line in handle.read().splitlines():
                kind, text, expected = line.split(" ")
                got = struct.pack("<" + kind, float(text)).hex()
                print("ok" if got == expected else "bad %s %s gives %s" % (kind, text, got))
    else:
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main())

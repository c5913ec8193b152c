#!/usr/bin/env python3
"""Independent references for the stream tests: base64 of each record, the table CRC-32
(polynomial 0x04C11DB7, not reflected, start 0xFFFFFFFF, no final complement) of each record,
and the same CRC with its final complement through zlib's reflected CRC-32 ("mirrored-zlib":
the bytes and the result bit-reversed)."""
import base64
import sys
import zlib

MIRRORED_BYTES = bytes(int('{:08b}'.format(i)[::-1], 2) for i in range(256))


def mirrored_zlib_crc(data):
    value = zlib.crc32(data.translate(MIRRORED_BYTES)) & 0xFFFFFFFF
    return int('{:032b}'.format(value)[::-1], 2)


def records(path):
    data = open(path, 'rb').read()
    at = 0
    while at < len(data):
        size = int.from_bytes(data[at:at + 4], 'big')
        yield data[at + 4:at + 4 + size]
        at += 4 + size


def crc_table():
    table = []
    for i in range(256):
        value = i << 24
        for _ in range(8):
            value = ((value << 1) ^ 0x04C11DB7 if value & 0x80000000 else value << 1) & 0xFFFFFFFF
        table.append(value)
    return table


def crc(table, data):
    value = 0xFFFFFFFF
    for byte in data:
        value = ((value << 8) & 0xFFFFFFFF) ^ table[(value >> 24) ^ byte]
    return value


def main():
    command, path = sys.argv[1], sys.argv[2]
    table = crc_table()
    for record in records(path):
        if command == 'base64':
            print(base64.b64encode(record).decode('ascii'))
        elif command == 'mirrored-zlib':
            print('%08x' % mirrored_zlib_crc(record))
        else:
            print('%08x' % crc(table, record))


main()

#!/usr/bin/env python3
"""Writes PNG files built to exhaust the memory of a reader that inflates or
believes every chunk: each holds a sound 8 x 4 grey picture (every pixel
128) plus chunks that the picture does not need. Run from this folder; the
files are checked in, so this only documents how they were made. What the
importer must make of each is listed in tests/io/test_picture_import.cpp."""
import struct
import zlib


def chunk(kind, data, length=None):
    body = kind + data
    return (struct.pack(">I", len(data) if length is None else length) + body
            + struct.pack(">I", zlib.crc32(body)))


def png(before=(), after=()):
    w, h = 8, 4
    raw = b"".join(b"\0" + bytes([128]) * w for _ in range(h))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 0, 0, 0, 0))
            + b"".join(before) + chunk(b"IDAT", zlib.compress(raw)) + b"".join(after)
            + chunk(b"IEND", b""))


# 4 MiB of text in about 4 KB: deflate's best ratio.
text = zlib.compress(b"a" * (4 << 20), 9)


def write(name, data):
    with open(name, "wb") as f:
        f.write(data)


# A text chunk that states a length of 2 GiB in a file of 200 bytes.
write("text_length_2gib.png", png([chunk(b"tEXt", b"Comment\0" + b"x" * 100, 0x7FFFFFF0)]))
# The same for a metadata chunk.
write("exif_length_2gib.png", png([chunk(b"eXIf", b"MM\0*" + b"x" * 100, 0x7FFFFFF0)]))
# Compressed text that inflates to 96 MiB, before and after the pixels.
write("ztxt_bomb.png", png([chunk(b"zTXt", b"k%d\0\0" % i + text) for i in range(24)]))
write("ztxt_bomb_after_pixels.png",
      png(after=[chunk(b"zTXt", b"k%d\0\0" % i + text) for i in range(24)]))
# International text, compressed, the same way.
write("itxt_bomb.png", png([chunk(b"iTXt", b"k%d\0\1\0en\0k\0" % i + text) for i in range(24)]))
# A colour profile that claims to be 2 GiB once inflated.
profile = zlib.compress(struct.pack(">I", 0x7FFFF000) + bytes(4 << 20), 9)
write("iccp_bomb.png", png([chunk(b"iCCP", b"profile\0\0" + profile)]))

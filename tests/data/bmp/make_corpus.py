#!/usr/bin/env python3
"""Writes the corpus of damaged and unusual BMP files next to this script.

The files are committed; run this again only to change the corpus. What the
reader must make of each file (no image, or an image with given pixels) is
listed in tests/engine/test_bmp.cpp.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def file_header(size, offset, magic=b"BM"):
    return magic + struct.pack("<IHHI", size, 0, 0, offset)


def info_header(width, height, bits=8, compression=0, colours_used=0, planes=1, size=40):
    header = struct.pack("<IiiHHIIiiII", size, width, height, planes, bits, compression,
                         0, 24000, 24000, colours_used, 0)
    return header + bytes(size - 40) if size > 40 else header


def grey_palette(entries=256):
    return b"".join(bytes((i, i, i, 0)) for i in range(entries))


def bmp(info, palette=b"", pixels=b"", offset=None, extra=b""):
    """A file of the given parts; bfOffBits right after the palette unless given."""
    start = 14 + len(info) + len(extra) + len(palette)
    if offset is None:
        offset = start
    body = info + extra + palette + pixels
    return file_header(14 + len(body), offset) + body


def grey8(width, height, rows, offset=None):
    """The engine's own layout: 40-byte header, grey ramp, rows padded to 4."""
    stride = (width + 3) // 4 * 4
    pixels = b"".join(bytes(r) + bytes(stride - len(r)) for r in rows)
    return bmp(info_header(width, height), grey_palette(), pixels, offset)


def rgb24(width, height, rows):
    """rows: lists of (r, g, b), bottom row first."""
    stride = (width * 3 + 3) // 4 * 4
    data = b""
    for row in rows:
        line = b"".join(bytes((b, g, r)) for (r, g, b) in row)
        data += line + bytes(stride - len(line))
    return data


def main():
    good8 = grey8(8, 4, [[10 * x + y for x in range(8)] for y in range(4)])
    good24 = bmp(info_header(3, 2, bits=24),
                 pixels=rgb24(3, 2, [[(255, 0, 0)] * 3, [(0, 0, 255)] * 3]))
    pal16 = grey_palette(16)

    files = {
        # --- refused: not a picture the reader takes ---
        "empty.bmp": b"",
        "not_a_bmp.bmp": b"GIF89a" + bytes(1200),
        "file_header_cut.bmp": good8[:10],
        "info_header_cut.bmp": good8[:30],
        "palette_cut.bmp": good8[:600],
        "header_size_unknown.bmp": bmp(info_header(4, 4, size=41), grey_palette(), bytes(16)),
        "header_size_huge.bmp": file_header(2000, 1078) + struct.pack("<I", 0xFFFFFFFF)
        + bytes(1980),
        "width_negative.bmp": bmp(info_header(-4, 4), grey_palette(), bytes(16)),
        "width_huge.bmp": bmp(info_header(0x7FFFFFFF, 1), grey_palette(), bytes(64)),
        "size_4gib.bmp": bmp(info_header(65536, 65536), grey_palette(), bytes(64)),
        "size_over_1gib.bmp": bmp(info_header(32768, 32769), grey_palette(), bytes(64)),
        "height_int_min.bmp": bmp(info_header(4, -0x80000000), grey_palette(), bytes(16)),
        "file_rows_over_1gib.bmp": bmp(info_header(16385, 16384, bits=32), pixels=bytes(64)),
        "planes_zero.bmp": bmp(info_header(4, 4, planes=0), grey_palette(), bytes(16)),
        "depth_0.bmp": bmp(info_header(4, 4, bits=0), pixels=bytes(16)),
        "depth_2.bmp": bmp(info_header(4, 4, bits=2), grey_palette(4), bytes(16)),
        "depth_7.bmp": bmp(info_header(4, 4, bits=7), grey_palette(128), bytes(16)),
        "depth_64.bmp": bmp(info_header(4, 4, bits=64), pixels=bytes(128)),
        "rle8_top_down.bmp": bmp(info_header(4, -2, compression=1), grey_palette(), bytes((4, 7, 0, 1))),
        "rle8_depth_4.bmp": bmp(info_header(4, 2, bits=4, compression=1), pal16, bytes((4, 7, 0, 1))),
        "rle4_depth_8.bmp": bmp(info_header(4, 2, compression=2), grey_palette(), bytes((4, 7, 0, 1))),
        "jpeg.bmp": bmp(info_header(4, 4, bits=24, compression=4), pixels=b"\xff\xd8\xff" + bytes(61)),
        "png.bmp": bmp(info_header(4, 4, bits=0, compression=5), pixels=b"\x89PNG" + bytes(60)),
        "bitfields_24.bmp": bmp(info_header(4, 4, bits=24, compression=3),
                                extra=struct.pack("<III", 0xFF0000, 0xFF00, 0xFF), pixels=bytes(48)),
        "compression_unknown.bmp": bmp(info_header(4, 4, compression=99), grey_palette(), bytes(16)),
        "colours_used_huge.bmp": bmp(info_header(4, 4, bits=4, colours_used=0xFFFFFFFF), pal16,
                                     bytes(16)),
        "colours_used_257.bmp": bmp(info_header(4, 4, colours_used=257), grey_palette(), bytes(16)),
        "offset_past_end.bmp": bmp(info_header(4, 4, bits=4), pal16, bytes(16), offset=0x7FFFFFFF),
        "offset_into_header.bmp": bmp(info_header(4, 4, bits=24), pixels=bytes(48), offset=20),
        "offset_inside_palette.bmp": bmp(info_header(4, 4, bits=4), pal16, bytes(16),
                                         offset=14 + 40 + 20),
        "masks_cut.bmp": file_header(60, 60) + info_header(2, 2, bits=32, compression=3)
        + struct.pack("<I", 0xFF0000) + b"\xff\x00",
        "mask_gappy.bmp": bmp(info_header(2, 2, bits=32, compression=3),
                              extra=struct.pack("<III", 0xF0F000, 0xFF00, 0xFF), pixels=bytes(16)),
        "mask_16_too_wide.bmp": bmp(info_header(2, 2, bits=16, compression=3),
                                    extra=struct.pack("<III", 0x1F0000, 0x7E0, 0x1F),
                                    pixels=bytes(8)),
        "core_cut.bmp": file_header(20, 26) + struct.pack("<IH", 12, 4),
        "core_depth_16.bmp": bmp(struct.pack("<IHHHH", 12, 2, 2, 1, 16), pixels=bytes(8)),
        # --- readable ---
        # Run-length files, whole and damaged (rows bottom-up; skipped pixels white).
        "rle8.bmp": bmp(info_header(4, 4, compression=1), grey_palette(), bytes((4, 7, 0, 1))),
        "rle4.bmp": bmp(info_header(4, 4, bits=4, compression=2), pal16, bytes((4, 0x79, 0, 1))),
        "rle8_run_past_row.bmp": bmp(info_header(4, 2, compression=1), grey_palette(),
                                     bytes((6, 9, 0, 0, 2, 5, 0, 1))),
        "rle8_delta_skips.bmp": bmp(info_header(4, 2, compression=1), grey_palette(),
                                    bytes((1, 3, 0, 2, 1, 1, 1, 8, 0, 1))),
        "rle8_delta_past_row.bmp": bmp(info_header(4, 2, compression=1), grey_palette(),
                                       bytes((0, 2, 200, 0, 2, 6, 0, 0, 2, 4, 0, 1))),
        "rle8_delta_past_end.bmp": bmp(info_header(4, 2, compression=1), grey_palette(),
                                       bytes((1, 3, 0, 2, 1, 5, 1, 8, 0, 1))),
        "rle8_delta_cut.bmp": bmp(info_header(4, 1, compression=1), grey_palette(),
                                  bytes((1, 7, 0, 2, 1))),
        "rle8_no_end.bmp": bmp(info_header(4, 3, compression=1), grey_palette(),
                               bytes((2, 1, 0, 0, 3, 2))),
        "rle8_rows_past_end.bmp": bmp(info_header(4, 1, compression=1), grey_palette(),
                                      bytes((1, 6, 0, 0, 4, 9, 0, 0, 4, 9, 0, 1))),
        "rle8_absolute_past_row.bmp": bmp(info_header(4, 2, compression=1), grey_palette(),
                                          bytes((0, 6, 1, 2, 3, 4, 5, 6, 0, 0, 1, 9, 0, 1))),
        "rle8_absolute_cut.bmp": bmp(info_header(4, 1, compression=1), grey_palette(),
                                     bytes((0, 4, 10, 20))),
        "rle8_no_codes.bmp": bmp(info_header(4, 2, compression=1), grey_palette(), b""),
        "rle4_absolute_odd.bmp": bmp(info_header(4, 2, bits=4, compression=2), pal16,
                                     bytes((0, 3, 0x12, 0x30, 0, 0, 5, 0x45, 0, 1))),
        "rle4_absolute_cut.bmp": bmp(info_header(6, 1, bits=4, compression=2), pal16,
                                     bytes((0, 5, 0xAB))),
        # The engine's layout cut inside its second row: 8 + 4 pixel bytes.
        "rows_cut.bmp": good8[:1078 + 12],
        # The engine's layout with a wrong bfOffBits: pixels still from 1078.
        "offset_ignored.bmp": grey8(8, 4, [[10 * x + y for x in range(8)] for y in range(4)],
                                    offset=0),
        "width_zero.bmp": grey8(0, 5, [[] for _ in range(5)]),
        "surplus_bytes.bmp": good24 + bytes(100),
        # A two-entry palette (blues 40 and 200) and indices 0, 1, 5, 15.
        "index_beyond_palette.bmp": bmp(info_header(4, 1, bits=4, colours_used=2),
                                        bytes((40, 0, 0, 0, 200, 0, 0, 0)),
                                        bytes((0x01, 0x5F, 0, 0))),
        "offset_at_end.bmp": bmp(info_header(3, 2, bits=24), pixels=b"",
                                 offset=14 + 40),
        # 24 bits, 3 x 2, cut after the first row and 5 bytes of the second:
        # row 1 keeps one whole pixel.
        "rows_cut_24.bmp": good24[:54 + 12 + 5],
    }
    for name, data in files.items():
        with open(os.path.join(HERE, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()

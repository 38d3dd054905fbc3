#!/usr/bin/env python3
"""Writes the damaged document files the readers must refuse cleanly.

Each starts from one sound 8 x 4 document and breaks one thing. Run from
this folder; the files are checked in, so this only documents how they
were made."""
import json
import struct
import zipfile
import zlib


def png_grey(w, h, value):
    raw = b"".join(b"\0" + bytes([value]) * w for _ in range(h))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 0, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b""))


def stack(w, h):
    return (f'<?xml version="1.0" encoding="UTF-8"?>\n<image version="0.0.5" w="{w}" h="{h}">'
            '<stack><layer name="線" src="data/strokes.png" visibility="visible"/>'
            '<layer name="下絵" src="data/picture.png" visibility="visible"/></stack></image>')


def document(**change):
    d = {
        "format": 1, "width": 8, "height": 4,
        "strokes": {"triangleCount": 1, "redoLimit": 1, "triangles": [0, 0, 7, 0, 7, 3, 1, 1]},
        "state": {"ox": 0, "oy": 0, "clickState": 99, "dirX": 0, "dirY": 0,
                  "parallelAngle": 0, "autoMode": 0, "zoom": 1},
        "paths": {"source": "", "save": "", "document": ""},
        "lineParams": {"modeWidth": 0, "angle": 1, "anglernd": 0.5, "haba": 10, "habarnd": 10,
                       "offset": 0, "concentMode": 0, "useAutoStartEnd": 0, "withEndPoint": 0,
                       "reverseDraw": 0, "shapeWedge": 0, "kneeMode": 0, "kneePos": 50,
                       "kneeRate": 50},
        "eraserReturnMode": 0, "border": 0,
        "autoParams": {"autoAngle": 5, "autoAngleRnd": 1.5, "autoStartRnd": 10,
                       "autoEndRnd": 10, "autoDrawMode": 0},
    }
    for path, value in change.items():
        node = d
        keys = path.split("__")
        for k in keys[:-1]:
            node = node[k]
        node[keys[-1]] = value
    return json.dumps(d).encode()


def write(name, json_bytes=None, picture=None, stack_xml=None, mimetype=b"image/openraster",
          mimetype_first=True):
    entries = [("stack.xml", (stack_xml or stack(8, 4)).encode()),
               ("data/strokes.png", png_grey(8, 4, 255)),
               ("data/picture.png", picture or png_grey(8, 4, 128)),
               ("mergedimage.png", png_grey(8, 4, 128)),
               ("ruvel/document.json", json_bytes if json_bytes is not None else document())]
    if mimetype is not None:
        entries.insert(0 if mimetype_first else 2, ("mimetype", mimetype))
    with zipfile.ZipFile(name, "w") as z:
        for entry, data in entries:
            method = zipfile.ZIP_STORED if entry == "mimetype" else zipfile.ZIP_DEFLATED
            z.writestr(zipfile.ZipInfo(entry), data, compress_type=method)


write("sound.ora")
sound = open("sound.ora", "rb").read()
open("truncated.ora", "wb").write(sound[: len(sound) // 2])
open("not_a_zip.ora", "wb").write(b"this is text, not a zip archive\n")
write("bad_json.ora", json_bytes=b'{"format": 1, "width": 8,')
write("newer_format.ora", json_bytes=document(format=4))
write("effect_out_of_range.ora", json_bytes=document(format=2, effects=[{
    "kind": "radial", "centre": [4, 2], "ellipse": {"rx": 1, "ry": 1, "rotation": 0},
    "count": 10, "spacingJitter": 0, "width": 0.25, "widthJitter": 0, "startJitter": 0,
    "bundle": {"size": 1, "tightness": 0}, "outerTaper": 0, "colour": "black", "seed": 1}]))
write("absurd_coordinates.ora", json_bytes=document(strokes__triangles=[0, 0, 2000000000, 0, 7, 3, 1, 1]))
write("fractional_coordinate.ora", json_bytes=document(strokes__triangles=[0, 0, 7.5, 0, 7, 3, 1, 1]))
write("counts_disagree.ora", json_bytes=document(strokes__redoLimit=2))
write("triangles_not_whole.ora", json_bytes=document(strokes__triangles=[0, 0, 7, 0, 7, 3, 1]))
write("stroke_cut_short.ora", json_bytes=document(strokes__triangles=[0, 0, 7, 0, 7, 3, 3, 1],
                                                  strokes__triangleCount=1))
write("missing_field.ora", json_bytes=document(state={"ox": 0}))
write("picture_size_differs.ora", picture=png_grey(12, 4, 128))
write("picture_not_png.ora", picture=b"not a png")
write("stack_not_xml.ora", stack_xml="<image w='8' h='4'><stack>")
write("stack_size_differs.ora", stack_xml=stack(16, 4))
write("mimetype_wrong.ora", mimetype=b"image/png")
write("mimetype_not_first.ora", mimetype_first=False)

# Files built to take the reader's memory and time; each must be refused (or,
# for the last, opened) without inflating what it claims. Checked without a
# large memory in tests/io/test_document_file.cpp.


def png_header_only(w, h):
    """A grey PNG that states w x h but holds one row of pixel data."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 0, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(b"\0" * (w + 1))) + chunk(b"IEND", b""))


def state_size(name, entry, size):
    """Rewrites the size the archive states for `entry` (local and central)."""
    data = bytearray(open(name, "rb").read())
    encoded = entry.encode()
    # (signature, offset of the stated size, of the name's length, of the name)
    for signature, size_at, length_at, name_at in ((b"PK\x03\x04", 22, 26, 30),
                                                   (b"PK\x01\x02", 24, 28, 46)):
        at = data.find(signature)
        while at >= 0:
            name_len = struct.unpack_from("<H", data, at + length_at)[0]
            if data[at + name_at:at + name_at + name_len] == encoded:
                struct.pack_into("<I", data, at + size_at, size)
            at = data.find(signature, at + 4)
    open(name, "wb").write(bytes(data))


# The program's data inflates to 100 MiB (of spaces after a sound document).
bomb = document() + b" " * (100 << 20)
write("data_inflates_100mib.ora", json_bytes=bomb)
# The same, the archive stating the size of the sound document.
write("data_inflates_past_stated_size.ora", json_bytes=bomb)
state_size("data_inflates_past_stated_size.ora", "ruvel/document.json", len(document()))
# A picture layer whose header states 22,000 x 16,000 pixels for an 8 x 4 page.
write("picture_layer_22000_wide.ora", picture=png_header_only(22000, 16000))
# Another program's layered picture whose merged image states the same.
with zipfile.ZipFile("merged_image_22000_wide.ora", "w") as z:
    z.writestr(zipfile.ZipInfo("mimetype"), b"image/openraster", compress_type=zipfile.ZIP_STORED)
    z.writestr(zipfile.ZipInfo("stack.xml"), stack(22000, 16000).encode(),
               compress_type=zipfile.ZIP_DEFLATED)
    z.writestr(zipfile.ZipInfo("mergedimage.png"), png_header_only(22000, 16000),
               compress_type=zipfile.ZIP_DEFLATED)
# A sound document whose picture layer carries compressed text that
# inflates to 96 MiB: the layer opens, the text is never read.
text = zlib.compress(b"a" * (4 << 20), 9)
grey = png_grey(8, 4, 128)
ztxt = b"".join(struct.pack(">I", len(b"k%d\0\0" % i + text)) + b"zTXt" + b"k%d\0\0" % i + text
                + struct.pack(">I", zlib.crc32(b"zTXt" + b"k%d\0\0" % i + text)) for i in range(24))
write("sound_picture_layer_text_bomb.ora", picture=grey[:33] + ztxt + grey[33:])

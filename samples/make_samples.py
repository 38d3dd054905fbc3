#!/usr/bin/env python3
"""Makes the sample pictures, 8-bit grey BMPs (rows bottom-up, grey colour
table):
  page.bmp   a simple figure in black line art with a patch of light grey
             shading;
  marks.bmp  the same figure with marks for the automatic mode painted in
             the three light greys: a 30 % centre dot, a 20 % ring where the
             lines start and a 10 % ring where they end."""
import math
import struct
from pathlib import Path

W, H = 800, 600
STRIDE = (W + 3) // 4 * 4
pixels = bytearray([255] * (STRIDE * H))


def put(x, y, v):
    """Darkens pixel (x, y), y counted from the top."""
    if 0 <= x < W and 0 <= y < H:
        i = (H - 1 - y) * STRIDE + x
        pixels[i] = min(pixels[i], v)


# Head outline.
cx, cy = 400, 260
for t in range(3600):
    a = t * math.pi / 1800
    for r in (120, 121, 122):
        put(int(cx + r * math.cos(a)), int(cy + r * math.sin(a)), 0)
# Eyes.
for ex in (355, 445):
    for dy in range(-12, 13):
        for dx in range(-6, 7):
            if dx * dx / 36 + dy * dy / 144 <= 1:
                put(ex + dx, 235 + dy, 0)
# Mouth.
for x in range(350, 451):
    y = int(320 + 0.004 * (x - 400) ** 2)
    put(x, y, 0)
    put(x, y + 1, 0)
# Body.
for y in range(382, 600):
    for w in (0, 1, 2):
        put(330 - (y - 382) // 3 + w, y, 0)
        put(470 + (y - 382) // 3 - w, y, 0)
line_art = bytearray(pixels)
# Light grey shading in the lower left.
for y in range(420, 600):
    for x in range(200):
        put(x, y, 200 + (x + y) % 40)


def save(name, data):
    info = struct.pack('<IiiHHIIiiII', 40, W, H, 1, 8, 0, 0, 24000, 24000, 0, 0)
    palette = b''.join(bytes((i, i, i, 0)) for i in range(256))
    head = struct.pack('<2sIHHI', b'BM', 1078 + len(data), 0, 0, 1078)
    Path(__file__).with_name(name).write_bytes(head + info + palette + bytes(data))


save('page.bmp', pixels)

# The marks go on the line art alone: the shading's greys would read as
# marks too.
pixels = line_art


def mark(x, y, v):
    """Paints a mark over white only, so the line art stays as it is."""
    if 0 <= x < W and 0 <= y < H:
        i = (H - 1 - y) * STRIDE + x
        if pixels[i] == 255:
            pixels[i] = v


for y in range(H):
    for x in range(W):
        r = math.hypot(x - cx, y - cy)
        if 150 <= r < 162:
            mark(x, y, 200)  # 20 %: start marks
        elif 300 <= r < 312:
            mark(x, y, 228)  # 10 %: end marks
for dy in range(-2, 3):
    for dx in range(-2, 3):
        mark(cx + dx, cy + dy, 150)  # 30 %: the centre
save('marks.bmp', pixels)

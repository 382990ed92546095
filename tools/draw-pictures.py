#!/usr/bin/env python3
"""Draws ホルミナ's two pictures and writes them under pictures/.

    python3 tools/draw-pictures.py

The application icon is 16-colour pixel art in the classic 16-colour Windows
palette at 16 and 32 pixels (MAINICON.png is the 32-pixel one). For the
sizes that Windows asks for at higher DPI and in Explorer's bigger views,
MAINICON.ico also carries 24, 48 and 256 pixel images in full colour with
alpha, drawn at each size from the same mug described as shapes (not scaled
up from the pixel art, which would blur or block it); the 256-pixel image is
stored as a PNG inside the ICO, as Windows expects. The windows carry the
24 and 48 pixel images too (MAINICON-24.png, MAINICON-48.png). The batch-file mark
(batchmark.jpg) is a 31 x 28 JPEG. Only the Python standard library is used, so the pictures can
be redrawn on any machine that builds the program; every output is
byte-for-byte reproducible. The program shows the mark's decoded pixels,
pictures/batchmark.png: after redrawing it, write that file again with
tools/decode-mark (the main-window suite fails until the two agree).
"""

import math
import pathlib
import struct
import sys
import zlib

# The classic 16-colour Windows palette, in its usual order.
PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]

# One letter per palette entry in the drawings below.
KEY = {
    "K": 0,   # black: outlines
    "O": 3,   # olive: shaded yellow
    ".": 4,   # navy: the ground
    "S": 7,   # silver: shaded foam
    "Y": 11,  # yellow
    "W": 15,  # white
}

# The application icon: a yellow beer mug seen from the side, handle on the
# left, foam running over the rim, on a dark blue ground.
MUG_32 = """
................................
................................
...............KKKKK............
..........KKK.KWWWWWK.KKK.......
.........KWWWKWWWWWWWKWWWK......
........KWWWWWWWWWWWWWWWWWK.....
........KWWWWWWWWWWWWWWWWWWK....
.......KWWWWWWWWWWWWWWWWWSWWK...
.......KWWWWWWWWWWWWWWWWSWWSK...
.......KWWWWWWWWWWWWWWWWWWSWK...
........KWWWWWWWWWWWWWWWWWSWK...
.........KWWWWWWWWWWWWWWWWSWK...
.........KWWWWSYWWWWSYYWWWSWK...
.......KKKKWWSYYWWWSYYYYWWSWK...
......KYYYKYWYYYWWSYYYYYYSWSK...
.....KYOOKKYWYYYYWSYYYYYYOWSK...
.....KYOK.KYWYYYYSYYYYYYYOWSK...
.....KYOK.KYWYYYYYYYYYYYYOSK....
.....KYOK.KYWYYYYWYYYYYYYOOK....
.....KYOK.KYWYYYYYYYYYWYYOOK....
.....KYOK.KYWYYYYYYYYYYYYOOK....
.....KYOK.KYWYYYYYYWYYYYYOOK....
.....KYOK.KYWYYWYYYYYYYYYOOK....
.....KYOOKKYWYYYYYYYYYYYYOOK....
......KYYYKYWYYYYYYYYYYYYOOK....
.......KKKKYWYYYYYYYYYYYYOOK....
..........KYWYYYYYYYYYYYYOOK....
..........KOOOOOOOOOOOOOOOOK....
..........KYYYYYYYYYYYYYYYOK....
...........KKKKKKKKKKKKKKKK.....
................................
................................
"""

# The same mug for the 16 x 16 image of the Windows icon.
MUG_16 = """
................
......KKK.......
....KKWWWKKK....
...KWWWWWWWWK...
..KWWWWWWWWWWK..
..KWWWWWWWWWSK..
...KWWWWWWWSWK..
..KKKWWSYWWSWK..
.KYYKWYYSYYYWK..
.KY.KWYYYYYOSK..
.KY.KWYYYYYOK...
.KYYKWYYYWYOK...
..KKKWYYYYYOK...
....KOOOOOOOK...
.....KKKKKKK....
................
"""

# The same mug at 24 x 24, for the title bar and the small views at 150 %.
# Drawn by hand like the 16-pixel one: at this size shapes sampled from the
# outline below lose the handle's opening and half the outlines.
MUG_24 = """
........................
...........KKKK.........
.......KKK.KWWWWK.KKK...
......KWWWKWWWWWWKWWWK..
.....KWWWWWWWWWWWWWWWK..
.....KWWWWWWWWWWWWWSWK..
.....KWWWWWWWWWWWWSWWK..
......KWWWWWWWWWWWWSWK..
......KWWWSYWWWSYYWSWK..
....KKKKWSYYWWSYYYWSWK..
...KYYYKYWYYYWSYYYOWSK..
..KYOOKKYWYYYYYYYYOWSK..
..KYOK.KYWYYYYYYYYOWSK..
..KYOK.KYWYYYYYYYYOSK...
..KYOK.KYWYYYWYYYYOOK...
..KYOK.KYWYYYYYYWYOOK...
..KYOK.KYWYYYYWYYYOOK...
..KYOK.KYWYWYYYYYYOOK...
..KYOK.KYWYYYYYYYYOOK...
..KYOOKKYWYYYYYYYYOOK...
...KYYYKYWYYYYYYYYOOK...
....KKKKOOOOOOOOOOOOK...
.......KYYYYYYYYYYYOK...
........KKKKKKKKKKKK....
"""


# The same mug as shapes, for the full-colour sizes. Coordinates are those of
# the 32 x 32 drawing above (one unit is one of its pixels, x to the right, y
# down), so every part sits where the pixel art has it; each size is sampled
# from these shapes afresh. Distances are signed: negative inside a shape.

def box_distance(x, y, left, top, right, bottom, radius):
    """Signed distance to a box with rounded corners."""
    cx, cy = (left + right) / 2, (top + bottom) / 2
    qx = abs(x - cx) - (right - left) / 2 + radius
    qy = abs(y - cy) - (bottom - top) / 2 + radius
    outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
    return outside + min(max(qx, qy), 0.0) - radius


def circle_distance(x, y, cx, cy, radius):
    return math.hypot(x - cx, y - cy) - radius


def handle_distance(x, y):
    # A ring: the handle's outline with the hole at column 9 cut out.
    return max(box_distance(x, y, 5, 13, 12, 26, 3), -box_distance(x, y, 9, 16, 10, 23, 0.5))


def handle_hole_distance(x, y):
    return box_distance(x, y, 9, 16, 10, 23, 0.5)


def body_distance(x, y):
    return box_distance(x, y, 10, 10, 28, 30, 1.5)


def foam_distance(x, y):
    # Three heads over the rim, the foam running down the right side of the
    # mug and one drip into the beer.
    return min(circle_distance(x, y, 11.5, 7.5, 4.5),
               circle_distance(x, y, 17.5, 7.0, 5.0),
               circle_distance(x, y, 23.5, 7.5, 4.5),
               box_distance(x, y, 8.5, 7.0, 28.0, 12.6, 2.0),
               box_distance(x, y, 24.6, 7.0, 28.0, 17.5, 1.5),
               circle_distance(x, y, 17.3, 13.6, 1.4),
               circle_distance(x, y, 14.7, 12.6, 1.0))


BUBBLES = [(17.5, 18.5), (22.5, 19.5), (19.5, 21.5), (15.5, 22.5)]


def mug_colour(x, y, line):
    """The colour at one point of the mug's picture, None for the ground.

    line: the width of the black outlines, in units of the 32-pixel drawing."""
    colour = None
    handle = handle_distance(x, y)
    if handle < 0:
        if handle > -line:
            colour = PALETTE[0]
        else:
            # The inner side of the handle is in shadow.
            colour = PALETTE[3] if handle_hole_distance(x, y) < line + 1 else PALETTE[11]
    body = body_distance(x, y)
    if body < 0:
        if body > -line:
            colour = PALETTE[0]
        elif x >= 25 or 27 <= y < 28:
            colour = PALETTE[3]  # the far side and the thick glass bottom
        elif 12 <= x < 13 and 14 <= y < 27:
            colour = PALETTE[15]  # light on the glass
        elif any(circle_distance(x, y, bx, by, 0.55) < 0 for (bx, by) in BUBBLES):
            colour = PALETTE[15]
        else:
            colour = PALETTE[11]
    foam = foam_distance(x, y)
    if foam < 0:
        if foam > -line and body > -line:
            colour = PALETTE[0]  # the foam has an outline against the ground only
        elif foam_distance(x + 0.9, y + 0.9) > -line:
            colour = PALETTE[7]  # shade along the foam's lower right edges
        else:
            colour = PALETTE[15]
    return colour


TILE_RADIUS = 4  # the ground's rounded corners, in units of the 32-pixel drawing


def tile_coverage(size, samples):
    """How much of each pixel the rounded ground covers, 0 to 255."""
    unit = size / 32
    return [[round(255 * sum(box_distance((px + (sx + 0.5) / samples) / unit, (py + (sy + 0.5) / samples) / unit,
                                          0, 0, 32, 32, TILE_RADIUS) < 0
                             for sy in range(samples) for sx in range(samples)) / samples ** 2)
             for px in range(size)] for py in range(size)]


def on_tile(pixels):
    """A palette drawing as RGBA rows on the rounded ground."""
    coverage = tile_coverage(len(pixels), 6)
    return [[PALETTE[index] + (alpha,) if alpha else (0, 0, 0, 0) for index, alpha in zip(row, alphas)]
            for row, alphas in zip(pixels, coverage)]


def draw_mug(size):
    """The icon at size x size pixels: straight (not premultiplied) RGBA rows.

    The dark blue ground is a tile with rounded corners; its corners and every
    edge of the drawing are smoothed by sampling each pixel several times."""
    unit = size / 32
    line = max(0.85, 1 / unit)  # never thinner than one pixel
    samples = 3 if size > 64 else 6
    rows = []
    for py in range(size):
        row = []
        for px in range(size):
            r = g = b = a = 0
            for sy in range(samples):
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) / unit
                    y = (py + (sy + 0.5) / samples) / unit
                    if box_distance(x, y, 0, 0, 32, 32, TILE_RADIUS) >= 0:
                        continue
                    colour = mug_colour(x, y, line) or PALETTE[4]
                    r, g, b, a = r + colour[0], g + colour[1], b + colour[2], a + 1
            if a:
                row.append((round(r / a), round(g / a), round(b / a), round(255 * a / samples ** 2)))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows

# The batch-file mark: a small window with a cogwheel in it (31 x 28).
MARK_W, MARK_H = 31, 28
MARK_COLOURS = {
    "-": (0xFF, 0xFF, 0xFF),  # the window's white inside
    "O": (0x80, 0x80, 0x00),  # the cogwheel's edge
    "Y": (0xFF, 0xFF, 0x00),
    "S": (0xC0, 0xC0, 0xC0),
    "G": (0x80, 0x80, 0x80),
}
COGWHEEL = """
------OOO------
--OO--OYO--OO--
-OYYOOOYOOOYYO-
-OYYYYYYYYYYYO-
--OYYYSGGYYYO--
-OOYYYSGGYYYOO-
OYYYYYSGGYYYYYO
OYYYYYSGGYYYYYO
OYYYYYSGGYYYYYO
-OOYYYSGGYYYOO-
--OYYYSGGYYYO--
-OYYYYYYYYYYYO-
-OYYOOOYOOOYYO-
--OO--OYO--OO--
------OOO------
"""


def parse(drawing, size):
    rows = drawing.strip("\n").split("\n")
    if len(rows) != size or any(len(r) != size for r in rows):
        sys.exit(f"drawing is not {size} x {size}: " + repr([len(r) for r in rows]))
    return [[KEY[c] for c in row] for row in rows]


def draw_mark():
    grey_dark, grey_light = MARK_COLOURS["G"], MARK_COLOURS["S"]
    navy, white = PALETTE[4], MARK_COLOURS["-"]
    px = [[grey_light] * MARK_W for _ in range(MARK_H)]

    def fill(x0, y0, x1, y1, colour):
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                px[y][x] = colour

    # Light grey frame with a darker outer edge, so that it stands out on a
    # grey window background.
    fill(0, 0, MARK_W - 1, MARK_H - 1, grey_dark)
    fill(1, 1, MARK_W - 2, MARK_H - 2, grey_light)
    # Title bar with three small light squares at its right end.
    fill(2, 2, MARK_W - 3, 6, navy)
    for x0 in (16, 20, 24):
        fill(x0, 3, x0 + 2, 5, grey_light)
    fill(2, 8, MARK_W - 3, MARK_H - 3, white)
    # The cogwheel, centred in the white, with its grey upright piece.
    wheel = COGWHEEL.strip("\n").split("\n")
    left, top = 8, 10
    for y, row in enumerate(wheel):
        for x, c in enumerate(row):
            px[top + y][left + x] = MARK_COLOURS[c]
    return px


# ---- encoders -------------------------------------------------------------

def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def encode_png_4bit(pixels):
    h, w = len(pixels), len(pixels[0])
    raw = bytearray()
    for row in pixels:
        raw.append(0)  # filter: none
        padded = row + [0] * (len(row) % 2)
        raw.extend((padded[i] << 4) | padded[i + 1] for i in range(0, len(padded), 2))
    return (b"\x89PNG\r\n\x1a\n"
            + png_chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 4, 3, 0, 0, 0))
            + png_chunk(b"PLTE", bytes(c for rgb in PALETTE for c in rgb))
            + png_chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + png_chunk(b"IEND", b""))


def ico_image_4bit(pixels):
    """One icon image: BITMAPINFOHEADER, palette, colour bits, mask."""
    h, w = len(pixels), len(pixels[0])
    colour_stride = ((w * 4 + 31) // 32) * 4
    mask_stride = ((w + 31) // 32) * 4
    colour = bytearray()
    for row in reversed(pixels):  # bitmaps run bottom-up
        line = bytearray((row[i] << 4) | row[i + 1] for i in range(0, w, 2))
        colour.extend(line + bytes(colour_stride - len(line)))
    mask = bytes(mask_stride * h)  # every pixel opaque: the ground is part of the picture
    header = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, 4, 0, len(colour) + len(mask), 0, 0, 16, 0)
    palette = bytes(c for (r, g, b) in PALETTE for c in (b, g, r, 0))
    return header + palette + bytes(colour) + mask


def encode_png_rgba(pixels):
    raw = bytearray()
    for row in pixels:
        raw.append(0)  # filter: none
        for rgba in row:
            raw.extend(rgba)
    h, w = len(pixels), len(pixels[0])
    return (b"\x89PNG\r\n\x1a\n"
            + png_chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0))
            + png_chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + png_chunk(b"IEND", b""))


def ico_image_rgba(pixels):
    """One full-colour icon image: BITMAPINFOHEADER, BGRA rows, mask.

    The alpha channel decides; the mask marks the fully clear pixels for
    whatever still reads the mask alone."""
    h, w = len(pixels), len(pixels[0])
    mask_stride = ((w + 31) // 32) * 4
    colour, mask = bytearray(), bytearray()
    for row in reversed(pixels):  # bitmaps run bottom-up
        for (r, g, b, a) in row:
            colour.extend((b, g, r, a))
        bits = bytearray(mask_stride)
        for x, rgba in enumerate(row):
            if rgba[3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask.extend(bits)
    header = struct.pack("<IiiHHIIiiII", 40, w, 2 * h, 1, 32, 0, len(colour) + len(mask), 0, 0, 0, 0)
    return header + bytes(colour) + bytes(mask)


def encode_ico(images):
    """images: (pixels, kind) pairs; kind is "4bit", "rgba" or "png"."""
    entries, blobs = b"", b""
    offset = 6 + 16 * len(images)
    for pixels, kind in images:
        blob = {"4bit": ico_image_4bit, "rgba": ico_image_rgba, "png": encode_png_rgba}[kind](pixels)
        size = len(pixels)
        colours, bits = (16, 4) if kind == "4bit" else (0, 32)
        # A size of 256 is written as 0: the field is one byte.
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, colours, 0, 1, bits, len(blob),
                               offset + len(blobs))
        blobs += blob
    return struct.pack("<HHH", 0, 1, len(images)) + entries + blobs


# Baseline JPEG. The picture is tiny, so the encoder stays simple: no chroma
# subsampling (sharp colour edges matter more than bytes here) and
# fixed-length Huffman codes instead of the usual tables.

ZIGZAG = [
    0, 1, 8, 16, 9, 2, 3, 10, 17, 24, 32, 25, 18, 11, 4, 5,
    12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6, 7, 14, 21, 28,
    35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
    58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63,
]
LUMA_Q = [
    16, 11, 10, 16, 24, 40, 51, 61, 12, 12, 14, 19, 26, 58, 60, 55,
    14, 13, 16, 24, 40, 57, 69, 56, 14, 17, 22, 29, 51, 87, 80, 62,
    18, 22, 37, 56, 68, 109, 103, 77, 24, 35, 55, 64, 81, 104, 113, 92,
    49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98, 112, 100, 103, 99,
]
CHROMA_Q = [
    17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99,
    24, 26, 56, 99, 99, 99, 99, 99, 47, 66, 99, 99, 99, 99, 99, 99,
] + [99] * 32


def scaled_quant(table, quality):
    scale = 5000 // quality if quality < 50 else 200 - 2 * quality
    return [min(255, max(1, (q * scale + 50) // 100)) for q in table]


def fixed_huffman(symbols, length):
    """Every symbol gets a code of the same length (the all-ones code stays unused)."""
    assert len(symbols) < (1 << length)
    counts = [0] * 16
    counts[length - 1] = len(symbols)
    codes = {s: (i, length) for i, s in enumerate(symbols)}
    return counts, symbols, codes


DC_SYMBOLS = list(range(12))
AC_SYMBOLS = [0x00, 0xF0] + [(run << 4) | size for run in range(16) for size in range(1, 11)]
DC_TABLE = fixed_huffman(DC_SYMBOLS, 4)
AC_TABLE = fixed_huffman(AC_SYMBOLS, 8)

COS = [[math.cos((2 * x + 1) * u * math.pi / 16) for x in range(8)] for u in range(8)]


def fdct(block):
    out = [0.0] * 64
    for v in range(8):
        for u in range(8):
            s = 0.0
            for y in range(8):
                cy = COS[v][y]
                row = block[y * 8:(y + 1) * 8]
                for x in range(8):
                    s += row[x] * COS[u][x] * cy
            cu = 1 / math.sqrt(2) if u == 0 else 1.0
            cv = 1 / math.sqrt(2) if v == 0 else 1.0
            out[v * 8 + u] = 0.25 * cu * cv * s
    return out


class BitWriter:
    def __init__(self):
        self.out = bytearray()
        self.acc = 0
        self.n = 0

    def put(self, value, length):
        for i in range(length - 1, -1, -1):
            self.acc = (self.acc << 1) | ((value >> i) & 1)
            self.n += 1
            if self.n == 8:
                self.out.append(self.acc)
                if self.acc == 0xFF:
                    self.out.append(0x00)
                self.acc, self.n = 0, 0

    def flush(self):
        while self.n:
            self.put(1, 1)


def magnitude(value):
    size = abs(value).bit_length()
    bits = value if value >= 0 else value + (1 << size) - 1
    return size, bits


def encode_jpeg(pixels, quality):
    h, w = len(pixels), len(pixels[0])
    planes = [[[0.0] * w for _ in range(h)] for _ in range(3)]
    for y in range(h):
        for x in range(w):
            r, g, b = pixels[y][x]
            planes[0][y][x] = 0.299 * r + 0.587 * g + 0.114 * b - 128
            planes[1][y][x] = -0.168736 * r - 0.331264 * g + 0.5 * b
            planes[2][y][x] = 0.5 * r - 0.418688 * g - 0.081312 * b
    quants = [scaled_quant(LUMA_Q, quality), scaled_quant(CHROMA_Q, quality)]
    bits = BitWriter()
    previous_dc = [0, 0, 0]
    for by in range(0, h, 8):
        for bx in range(0, w, 8):
            for c in range(3):
                q = quants[0 if c == 0 else 1]
                # Blocks past the edge repeat the last row and column.
                block = [planes[c][min(by + y, h - 1)][min(bx + x, w - 1)] for y in range(8) for x in range(8)]
                coefficients = fdct(block)
                zz = [int(round(coefficients[ZIGZAG[i]] / q[ZIGZAG[i]])) for i in range(64)]
                diff = zz[0] - previous_dc[c]
                previous_dc[c] = zz[0]
                size, value = magnitude(diff)
                bits.put(*DC_TABLE[2][size])
                bits.put(value, size)
                run = 0
                last = max((i for i in range(1, 64) if zz[i]), default=0)
                for i in range(1, last + 1):
                    if zz[i] == 0:
                        run += 1
                        continue
                    while run > 15:
                        bits.put(*AC_TABLE[2][0xF0])
                        run -= 16
                    size, value = magnitude(zz[i])
                    bits.put(*AC_TABLE[2][(run << 4) | size])
                    bits.put(value, size)
                    run = 0
                if last < 63:
                    bits.put(*AC_TABLE[2][0x00])
    bits.flush()

    def segment(marker, payload):
        return struct.pack(">BBH", 0xFF, marker, len(payload) + 2) + payload

    def dht(cls_id, table):
        counts, symbols, _ = table
        return bytes([cls_id]) + bytes(counts) + bytes(symbols)

    return (b"\xFF\xD8"
            + segment(0xE0, b"JFIF\x00\x01\x01\x00" + struct.pack(">HH", 1, 1) + b"\x00\x00")
            + segment(0xDB, b"\x00" + bytes(quants[0][ZIGZAG[i]] for i in range(64))
                      + b"\x01" + bytes(quants[1][ZIGZAG[i]] for i in range(64)))
            + segment(0xC0, struct.pack(">BHHB", 8, h, w, 3)
                      + bytes([1, 0x11, 0, 2, 0x11, 1, 3, 0x11, 1]))
            + segment(0xC4, dht(0x00, DC_TABLE) + dht(0x10, AC_TABLE)
                      + dht(0x01, DC_TABLE) + dht(0x11, AC_TABLE))
            + segment(0xDA, bytes([3, 1, 0x00, 2, 0x11, 3, 0x11, 0, 63, 0]))
            + bytes(bits.out)
            + b"\xFF\xD9")


def main():
    out = pathlib.Path(__file__).resolve().parent.parent / "pictures"
    mug32, mug24, mug16 = parse(MUG_32, 32), parse(MUG_24, 24), parse(MUG_16, 16)
    tile24, tile48 = on_tile(mug24), draw_mug(48)
    (out / "MAINICON.png").write_bytes(encode_png_4bit(mug32))
    # The window's icon beside the 32-pixel one, for the title bar and the
    # task bar at 150 %, which Windows would otherwise stretch from 32 pixels.
    (out / "MAINICON-24.png").write_bytes(encode_png_rgba(tile24))
    (out / "MAINICON-48.png").write_bytes(encode_png_rgba(tile48))
    (out / "MAINICON.ico").write_bytes(encode_ico([
        (mug16, "4bit"), (tile24, "rgba"), (mug32, "4bit"), (tile48, "rgba"), (draw_mug(256), "png")]))
    (out / "batchmark.jpg").write_bytes(encode_jpeg(draw_mark(), quality=95))


if __name__ == "__main__":
    main()

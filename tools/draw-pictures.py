#!/usr/bin/env python3
"""Draws ホルミナ's two pictures and writes them under pictures/.

    python3 tools/draw-pictures.py

The application icon (MAINICON.png, MAINICON.ico) is 16-colour pixel art in
the classic 16-colour Windows palette; the batch-file mark (batchmark.jpg) is
a 31 x 28 JPEG. Only the Python standard library is used, so the pictures can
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


def encode_ico(images):
    entries, blobs = b"", b""
    offset = 6 + 16 * len(images)
    for pixels in images:
        blob = ico_image_4bit(pixels)
        size = len(pixels)
        entries += struct.pack("<BBBBHHII", size, size, 16, 0, 1, 4, len(blob), offset + len(blobs))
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
    mug32, mug16 = parse(MUG_32, 32), parse(MUG_16, 16)
    (out / "MAINICON.png").write_bytes(encode_png_4bit(mug32))
    (out / "MAINICON.ico").write_bytes(encode_ico([mug32, mug16]))
    (out / "batchmark.jpg").write_bytes(encode_jpeg(draw_mark(), quality=95))


if __name__ == "__main__":
    main()

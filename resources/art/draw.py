#!/usr/bin/env python3
"""Draws the program's pictures into resources/images/.

Small pictures are pixel grids written out below, one character per pixel. The logo is
drawn at four times its size, with lettering rendered by ImageMagick, and reduced to the
16-colour palette. Run from anywhere: python3 resources/art/draw.py
Needs python3, ImageMagick's convert and the fonts-dejavu-core and fonts-liberation fonts.
"""

import os
import struct
import subprocess
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(os.path.dirname(HERE), "images")

# The classic 16-colour palette, in its usual order.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
# Grid characters; in the icons magenta is not drawn but stands for transparency.
CODES = {
    "k": 0, "r": 1, "g": 2, "o": 3, "n": 4, "p": 5, "t": 6, "l": 7,
    "d": 8, "R": 9, "G": 10, "Y": 11, "B": 12, ".": 13, "C": 14, "W": 15,
}
TRANSPARENT = 13


def grid(rows, width, height, blank="."):
    """Turns rows of grid characters into palette indices; short rows are padded."""
    assert len(rows) <= height, "too many rows"
    pixels = []
    for y in range(height):
        row = rows[y] if y < len(rows) else ""
        assert len(row) <= width, f"row {y} is {len(row)} wide"
        row = row.ljust(width, blank)
        pixels.extend(CODES[c] for c in row)
    return pixels


def write_png(path, width, height, pixels, transparent=None):
    """A 4-bit palette PNG; one palette entry may be fully transparent."""

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    raw = bytearray()
    for y in range(height):
        raw.append(0)  # no filter
        row = pixels[y * width:(y + 1) * width]
        for x in range(0, width, 2):
            hi = row[x]
            lo = row[x + 1] if x + 1 < width else 0
            raw.append((hi << 4) | lo)
    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 4, 3, 0, 0, 0))
    png += chunk(b"PLTE", b"".join(bytes(c) for c in PALETTE))
    if transparent is not None:
        png += chunk(b"tRNS", bytes(0 if i == transparent else 255 for i in range(16)))
    png += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    png += chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def write_bmp(path, width, height, pixels):
    """A 16-colour, 4 bits per pixel, uncompressed BMP."""
    stride = ((width * 4 + 31) // 32) * 4
    rows = bytearray()
    for y in reversed(range(height)):  # bottom-up
        row = pixels[y * width:(y + 1) * width]
        line = bytearray()
        for x in range(0, width, 2):
            hi = row[x]
            lo = row[x + 1] if x + 1 < width else 0
            line.append((hi << 4) | lo)
        line.extend(b"\0" * (stride - len(line)))
        rows.extend(line)
    palette = b"".join(bytes((b, g, r, 0)) for r, g, b in PALETTE)
    offset = 14 + 40 + len(palette)
    header = struct.pack("<2sIHHI", b"BM", offset + len(rows), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 4, 0, len(rows), 2835, 2835,
                       16, 16)
    with open(path, "wb") as f:
        f.write(header + info + palette + rows)


# Pixel lettering: one glyph per character, "k" marks ink.
GLYPHS = {
    # Capitals 4 x 5 for the icon's words (some narrower or wider).
    "D": ["kkk.", "k..k", "k..k", "k..k", "kkk."],
    "O": [".kk.", "k..k", "k..k", "k..k", ".kk."],
    "V": ["k...k", "k...k", ".k.k.", ".k.k.", "..k.."],
    "R": ["kkk.", "k..k", "kkk.", "k.k.", "k..k"],
    "E": ["kkk", "k..", "kk.", "k..", "kkk"],
    "K": ["k..k", "k.k.", "kk..", "k.k.", "k..k"],
    "S": [".kkk", "k...", ".kk.", "...k", "kkk."],
    "I": ["kkk", ".k.", ".k.", ".k.", "kkk"],
    "G": [".kkk", "k...", "k.kk", "k..k", ".kkk"],
    "N": ["k..k", "kk.k", "k.kk", "k..k", "k..k"],
    # Small letters 3 x 5 for the toolbar.
    "H": ["k.k", "k.k", "kkk", "k.k", "k.k"],
    "W": ["k...k", "k...k", "k.k.k", "k.k.k", ".k.k."],
    "L": ["k..", "k..", "k..", "k..", "kkk"],
    "f": [".kk", "k..", "kkk", "k..", "k.."],
    "t": [".k.", "kkk", ".k.", ".k.", "..k"],
    "i": ["k", ".", "k", "k", "k"],
    "n": ["...", "...", "kk.", "k.k", "k.k"],
    ".": [".", ".", ".", ".", "k"],
}


def stamp(pixels, width, text, x, y, colour):
    """Letters with one blank column between them, top-left at (x, y)."""
    for ch in text:
        glyph = GLYPHS[ch]
        for j, row in enumerate(glyph):
            for i, c in enumerate(row):
                if c == "k":
                    pixels[(y + j) * width + x + i] = CODES[colour]
        x += len(glyph[0]) + 1
    return pixels


def text_width(text):
    return sum(len(GLYPHS[ch][0]) + 1 for ch in text) - 1


# --- Icon 2: the product's words over a red car and two notes ------------------------

ICON_2_PICTURE = [
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    ".....k...................k......",
    ".....kk..................kk.....",
    ".....k.k.................k.k....",
    ".....k.k.................k.k....",
    ".....k...................k......",
    "...kkk.................kkk......",
    "..kkkk................kkkk......",
    "...kk.....krRRRRRRRRr...kk......",
    ".........rRCCCWCRCCCCRr.........",
    "........rRCCCCWCRCCCCCRr........",
    "...rrRRRRRRRRRRRRRRRRRRRRRRRr...",
    "..rRRRWWRRRRRRRRRRRRRRRRRRRRRY..",
    "..RRRRRRRRRRRRRRRRrRRRRRRRRRRY..",
    "..RRRRkkkkRRRRRRRRrRRRRkkkkRRRr.",
    "..rRRkkddkkrrrrrrrrrrrkkddkkrr..",
    "...rrkdlldkrrrrrrrrrrrkdlldkr...",
    ".....kdlldk...........kdlldk....",
    "......kkkk.............kkkk.....",
    "................................",
]


def icon_2():
    px = grid(ICON_2_PICTURE, 32, 32)
    for word, y, colour in (("DOVREK", 1, "n"), ("DESIGN", 7, "k")):
        stamp(px, 32, word, (32 - text_width(word) + 1) // 2, y, colour)
    return px


# --- Icon 105: a document page ---------------------------------------------------------

ICON_105 = [
    "................................",
    ".....kkkkkkkkkkkkkkkkk..........",
    ".....kWWWWWWWWWWWWWWWkk.........",
    ".....kWWWWWWWWWWWWWWWklk........",
    ".....kWWWWWWWWWWWWWWWkWlk.......",
    ".....kWnnnnnnnnnnWWWWkWWlk......",
    ".....kWWWWWWWWWWWWWWWkkkkkk.....",
    ".....kWWWWWWWWWWWWWWWWWWWWkd....",
    ".....kWddddddddddddddWWWWWkd....",
    ".....kWWWWWWWWWWWWWWWWWWWWkd....",
    ".....kWddddddddddddddddddWkd....",
    ".....kWWWWWWWWWWWWWWWWWWWWkd....",
    ".....kWdddddddddddddWWWWWWkd....",
    ".....kWWWWWWWWWWWWWWWWWWWWkd....",
    ".....kWddddddddddddddddddWkd....",
    ".....kWWWWWWWWWWWWWWWWWWWWkd....",
    ".....kWddddddddddddddddWWWkd....",
    ".....kWWWWWWWWWWWWWWWWWWWWkd....",
    ".....kWddddddddddddddddddWkd....",
    ".....kWWWWWWWWWWWWWWWWWWWWkd....",
    ".....kWddddddddddWWWWWWWWWkd....",
    ".....kWWWWWWWWWWWWWWWWWWWWkd....",
    ".....kWddddddddddddddddddWkd....",
    ".....kWWWWWWWWWWWWWWWWWWWWkd....",
    ".....kWdddddddddddddddWWWWkd....",
    ".....kWWWWWWWWWWWWWWWWWWWWkd....",
    ".....kWWWWWWWWWWWWWWWWWWWWkd....",
    ".....kWWWWWWWWWWWWWWWWWWWWkd....",
    ".....kkkkkkkkkkkkkkkkkkkkkkd....",
    "......dddddddddddddddddddddd....",
    "................................",
    "................................",
]

# --- Toolbar bitmap 2: five 16 x 15 buttons on light grey ------------------------------

TOOL_DIMENSIONS = [
    "......kkkkkkkk..",
    ".....kWWWWWWkk..",
    "....kWWWWWWkdk..",
    "...kkkkkkkkddk..",
    "...kWWWWWWkddk..",
    "...kWWWWWWkddk..",
    "...kWWWWWWkddk..",
    "...kWWWWWWkdk...",
    "...kWWWWWWkk....",
    "...kkkkkkkk.....",
]


def tool_dimensions():
    px = grid(TOOL_DIMENSIONS, 16, 15)
    stamp(px, 16, "H", 0, 4, "R")
    stamp(px, 16, "W", 4, 10, "n")
    stamp(px, 16, "L", 13, 9, "g")
    return px


TOOL_CONVERSION = [
    "................",
    "................",
    "................",
    "................",
    "................",
    "................",
    "..........R.....",
    ".RRRRRRRRRRR....",
    ".RRRRRRRRRRRR...",
    ".RRRRRRRRRRR....",
    "..........R.....",
]


def tool_conversion():
    px = grid(TOOL_CONVERSION, 16, 15)
    stamp(px, 16, "ft.", 0, 0, "k")
    stamp(px, 16, "in.", 8, 10, "n")
    return px


TOOL_PRINT = [
    "................",
    "....kkkkkkkk....",
    "....kWWWWWWk....",
    "....kWkkkkWk....",
    "....kWWWWWWk....",
    "..kkkkkkkkkkkk..",
    ".kllllllllllllk.",
    "kWWWWWWWWWWWWlk.",
    "kllllllllllGGlk.",
    "klllllllllllllk.",
    "kddddddddddddkk.",
    "kkkkkkkkkkkkkkd.",
    ".kWWWWWWWWWWk...",
    ".kkkkkkkkkkkk...",
    "................",
]

TOOL_ABOUT = [
    "................",
    ".....nnnnn......",
    "....nnnnnnn.....",
    "...nnn...nnn....",
    "...nnn...nnnk...",
    "....kk...nnnk...",
    "........nnnk....",
    ".......nnnk.....",
    "......nnnk......",
    "......nnnk......",
    ".......kk.......",
    "......nnn.......",
    "......nnnk......",
    ".......kkk......",
    "................",
]

TOOL_CONTEXT_HELP = [
    "k...............",
    "kk..............",
    "kWk.........nnn.",
    "kWWk.......nn.nn",
    "kWWWk......nn.nn",
    "kWWWWk........nn",
    "kWWWWWk......nn.",
    "kWWWWWWk....nn..",
    "kWWWWWWWk...nn..",
    "kWWWWWkkkk......",
    "kWWkWWk.....nn..",
    "kWk.kWWk....nn..",
    "kk..kWWk........",
    "k....kWWk.......",
    ".....kkkk.......",
]


def toolbar():
    tiles = [tool_dimensions(), tool_conversion(), grid(TOOL_PRINT, 16, 15),
             grid(TOOL_ABOUT, 16, 15), grid(TOOL_CONTEXT_HELP, 16, 15)]
    width = 16 * len(tiles)
    pixels = []
    for y in range(15):
        for tile in tiles:
            row = tile[y * 16:(y + 1) * 16]
            pixels.extend(CODES["l"] if p == TRANSPARENT else p for p in row)
    return width, 15, pixels


# --- Bitmap 112: the maker's logo ------------------------------------------------------

SCALE = 4  # drawn at four times its size, then reduced


class Canvas:
    def __init__(self, width, height, fill):
        self.width = width * SCALE
        self.height = height * SCALE
        self.px = [fill] * (self.width * self.height)

    def disc(self, cx, cy, radius, colour):
        cx, cy, r = cx * SCALE, cy * SCALE, radius * SCALE
        for y in range(max(0, int(cy - r)), min(self.height, int(cy + r) + 1)):
            for x in range(max(0, int(cx - r)), min(self.width, int(cx + r) + 1)):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.px[y * self.width + x] = colour

    def rect(self, x0, y0, x1, y1, colour, radius=0):
        r = radius * SCALE
        x0, y0, x1, y1 = x0 * SCALE, y0 * SCALE, x1 * SCALE, y1 * SCALE
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                dx = max(x0 + r - x - 0.5, 0, x + 0.5 - (x1 - r))
                dy = max(y0 + r - y - 0.5, 0, y + 0.5 - (y1 - r))
                if r == 0 or dx * dx + dy * dy <= r * r:
                    self.px[y * self.width + x] = colour

    def text(self, text, font, size, x, y, width, colour, kerning=0):
        """Lettering centred in a column of the given width, its top ink at y; the size (in
        pixels of the final picture) shrinks until the text fits the column."""
        while True:
            mask, w, h = render_text(text, font, size * SCALE, kerning * SCALE)
            if w <= width * SCALE:
                break
            size -= 0.5
        ox, oy = x * SCALE + (width * SCALE - w) // 2, y * SCALE
        for j in range(h):
            for i in range(w):
                if mask[j * w + i] >= 128:
                    xx, yy = ox + i, oy + j
                    if 0 <= xx < self.width and 0 <= yy < self.height:
                        self.px[yy * self.width + xx] = colour
        return w / SCALE, h / SCALE

    def reduce(self, allowed):
        """Averages each SCALE x SCALE cell and takes the nearest allowed colour."""
        w, h = self.width // SCALE, self.height // SCALE
        out = []
        for y in range(h):
            for x in range(w):
                acc = [0, 0, 0]
                for j in range(SCALE):
                    base = (y * SCALE + j) * self.width + x * SCALE
                    for i in range(SCALE):
                        c = PALETTE[self.px[base + i]]
                        acc[0] += c[0]
                        acc[1] += c[1]
                        acc[2] += c[2]
                n = SCALE * SCALE
                avg = (acc[0] / n, acc[1] / n, acc[2] / n)
                out.append(min(allowed, key=lambda k: sum((avg[t] - PALETTE[k][t]) ** 2
                                                          for t in range(3))))
        return w, h, out


def render_text(text, font, pixels, kerning):
    """ImageMagick renders the text as a trimmed grey mask (PGM)."""
    data = subprocess.run(
        ["convert", "-background", "black", "-fill", "white", "-font", font,
         "-pointsize", str(pixels), "-kerning", str(kerning), f"label:{text}", "-trim",
         "+repage", "-depth", "8", "pgm:-"],
        check=True, capture_output=True).stdout
    # P5 header: magic, width, height, maxval, each followed by white space.
    fields = []
    pos = 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    pos += 1
    w, h = int(fields[1]), int(fields[2])
    return data[pos:pos + w * h], w, h


SANS_BOLD = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
SERIF_BOLD = "/usr/share/fonts/truetype/liberation/LiberationSerif-Bold.ttf"


def logo():
    W, H = 298, 79
    navy, white, red, dred, yellow, grey, dgrey, black = 4, 15, 9, 1, 11, 7, 8, 0
    c = Canvas(W, H, grey)
    # A navy plate with a thin white rule inside it.
    c.rect(0, 0, W, H, dgrey, radius=9)
    c.rect(1, 1, W - 1, H - 1, navy, radius=8)
    c.rect(4, 4, W - 4, H - 4, white, radius=6)
    c.rect(5, 5, W - 5, H - 5, navy, radius=5)
    # The emblem: a loudspeaker seen from the front.
    cx, cy = 40, 39.5
    c.disc(cx, cy, 29, white)
    c.disc(cx, cy, 27, black)
    c.disc(cx, cy, 25, dgrey)
    c.disc(cx, cy, 22, black)
    c.disc(cx, cy, 20.5, grey)
    c.disc(cx, cy, 17, dgrey)
    c.disc(cx, cy, 13, grey)
    c.disc(cx, cy, 9, dred)
    c.disc(cx - 1, cy - 1, 7.5, red)
    c.disc(cx - 3, cy - 3, 2.2, white)
    for angle in range(4):  # mounting screws
        dx, dy = [(-1, -1), (1, -1), (1, 1), (-1, 1)][angle]
        c.disc(cx + dx * 18.4, cy + dy * 18.4, 1.8, white)
    # The name, with a red rule and the trade line beneath it.
    c.text("KESTOVAR", SERIF_BOLD, 40, 84, 14, 200, white, kerning=1.5)
    c.rect(84, 50, 284, 53, red)
    c.text("ACOUSTIC  ENGINEERING", SANS_BOLD, 12, 84, 58, 200, yellow, kerning=1.2)
    return c.reduce([navy, white, red, dred, yellow, grey, dgrey, black])


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "icon_2.png"), 32, 32, icon_2(), TRANSPARENT)
    write_png(os.path.join(OUT, "icon_105.png"), 32, 32, grid(ICON_105, 32, 32), TRANSPARENT)
    w, h, px = toolbar()
    write_bmp(os.path.join(OUT, "toolbar_2.bmp"), w, h, px)
    w, h, px = logo()
    write_bmp(os.path.join(OUT, "bitmap_112.bmp"), w, h, px)


if __name__ == "__main__":
    main()

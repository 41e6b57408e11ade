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


def toolbar_tiles():
    return [tool_dimensions(), tool_conversion(), grid(TOOL_PRINT, 16, 15),
            grid(TOOL_ABOUT, 16, 15), grid(TOOL_CONTEXT_HELP, 16, 15)]


def toolbar():
    tiles = toolbar_tiles()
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
    def __init__(self, width, height, fill, zoom=1):
        # Coordinates are in pixels of the 1x picture; the reduced picture is zoom times
        # as large.
        self.k = SCALE * zoom
        self.width = width * self.k
        self.height = height * self.k
        self.px = [fill] * (self.width * self.height)

    def disc(self, cx, cy, radius, colour):
        cx, cy, r = cx * self.k, cy * self.k, radius * self.k
        for y in range(max(0, int(cy - r)), min(self.height, int(cy + r) + 1)):
            for x in range(max(0, int(cx - r)), min(self.width, int(cx + r) + 1)):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= r * r:
                    self.px[y * self.width + x] = colour

    def rect(self, x0, y0, x1, y1, colour, radius=0):
        r = radius * self.k
        x0, y0, x1, y1 = x0 * self.k, y0 * self.k, x1 * self.k, y1 * self.k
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
            mask, w, h = render_text(text, font, size * self.k, kerning * self.k)
            if w <= width * self.k:
                break
            size -= 0.5
        ox, oy = x * self.k + (width * self.k - w) // 2, y * self.k
        for j in range(h):
            for i in range(w):
                if mask[j * w + i] >= 128:
                    xx, yy = ox + i, oy + j
                    if 0 <= xx < self.width and 0 <= yy < self.height:
                        self.px[yy * self.width + xx] = colour
        return w / self.k, h / self.k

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


def logo(zoom=1):
    W, H = 298, 79
    navy, white, red, dred, yellow, grey, dgrey, black = 4, 15, 9, 1, 11, 7, 8, 0
    c = Canvas(W, H, grey, zoom)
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


# --- The same pictures at two and three times the size -------------------------------
#
# The pixel grids above are the 1x pictures. For sharp pictures on screens scaled by two or
# three, each is also drawn as vector art in its 1x coordinates (one unit per 1x pixel),
# rendered by rsvg-convert at four times the wanted scale and reduced to the colours of its
# 1x picture, like the logo.

def hexcolour(name):
    r, g, b = PALETTE[CODES[name]]
    return f"#{r:02x}{g:02x}{b:02x}"


def svg_text(text, x, y, size, colour, anchor="start", weight="bold", family="DejaVu Sans",
             spacing=0):
    """Lettering with its baseline at y."""
    return (f'<text x="{x}" y="{y}" font-family="{family}" font-weight="{weight}" '
            f'font-size="{size}" letter-spacing="{spacing}" text-anchor="{anchor}" '
            f'fill="{hexcolour(colour)}">{text}</text>')


LINE = 0.7  # outline width in 1x pixels: thinner than a pixel, so finer at 2x and 3x

TILE_SVG = {
    "dimensions": f"""
      <path d="M3.5 3.5 L6.5 0.5 L13.5 0.5 L10.5 3.5 Z" fill="{hexcolour('W')}"/>
      <path d="M10.5 3.5 L13.5 0.5 L13.5 6.8 L10.5 9.5 Z" fill="{hexcolour('d')}"/>
      <rect x="3.5" y="3.5" width="7" height="6" fill="{hexcolour('W')}"/>
      <path d="M3.5 3.5 L6.5 0.5 L13.5 0.5 L13.5 6.8 L10.5 9.5 L3.5 9.5 Z M3.5 3.5 L10.5 3.5
               L13.5 0.5 M10.5 3.5 L10.5 9.5" fill="none" stroke="{hexcolour('k')}"
            stroke-width="{LINE}" stroke-linejoin="round"/>
      {svg_text('H', 2.1, 9.1, 6.2, 'R', anchor='middle')}
      {svg_text('W', 6.6, 15, 6.2, 'n', anchor='middle')}
      {svg_text('L', 14.4, 14, 6.2, 'g', anchor='middle')}
    """,
    "conversion": f"""
      {svg_text('ft.', 0, 5.2, 6.6, 'k', spacing=-0.2)}
      <path d="M1 7.3 L9.6 7.3 L9.6 5.7 L12.6 8 L9.6 10.3 L9.6 8.7 L1 8.7 Z"
            fill="{hexcolour('R')}" stroke="{hexcolour('R')}" stroke-width="0.5"
            stroke-linejoin="round"/>
      {svg_text('in.', 8, 15, 6.6, 'n', spacing=-0.2)}
    """,
    "print": f"""
      <rect x="4.5" y="1.5" width="7" height="4" fill="{hexcolour('W')}"
            stroke="{hexcolour('k')}" stroke-width="{LINE}"/>
      <path d="M6.2 3.5 L9.8 3.5" stroke="{hexcolour('k')}" stroke-width="{LINE}"/>
      <path d="M2.5 5.5 L13.5 5.5 L14.5 6.5 L14.5 11.5 L0.5 11.5 L0.5 7 Z"
            fill="{hexcolour('l')}" stroke="{hexcolour('k')}" stroke-width="{LINE}"
            stroke-linejoin="round"/>
      <rect x="1" y="7.1" width="12.8" height="0.9" fill="{hexcolour('W')}"/>
      <rect x="11" y="8.2" width="2" height="0.9" rx="0.3" fill="{hexcolour('G')}"/>
      <rect x="1" y="10" width="13.2" height="1.2" fill="{hexcolour('d')}"/>
      <rect x="1.5" y="11.5" width="11" height="2" fill="{hexcolour('W')}"
            stroke="{hexcolour('k')}" stroke-width="{LINE}"/>
      <path d="M14.5 11.5 L14.5 12 L13 12" stroke="{hexcolour('d')}" stroke-width="{LINE}"
            fill="none"/>
    """,
    "about": f"""
      {svg_text('?', 8.6, 14, 15.5, 'k', anchor='middle', family='DejaVu Sans')}
      {svg_text('?', 8, 13.4, 15.5, 'n', anchor='middle', family='DejaVu Sans')}
    """,
    "context help": f"""
      <path d="M0.5 0.5 L0.5 13.2 L3.6 10.3 L6.1 14.5 L8.3 13.4 L5.9 9.5 L9.8 9.5 Z"
            fill="{hexcolour('W')}" stroke="{hexcolour('k')}" stroke-width="{LINE}"
            stroke-linejoin="round"/>
      {svg_text('?', 13.4, 12.6, 11, 'n', anchor='middle')}
    """,
}

ICON_2_SVG = f"""
  {svg_text('DOVREK', 16, 6, 6.6, 'n', anchor='middle', family='DejaVu Sans Condensed')}
  {svg_text('DESIGN', 16, 12, 6.6, 'k', anchor='middle', family='DejaVu Sans Condensed')}
  <g fill="{hexcolour('k')}">
    <ellipse cx="4.6" cy="19.6" rx="2.3" ry="1.6" transform="rotate(-20 4.6 19.6)"/>
    <rect x="5.9" y="13" width="0.9" height="6.6"/>
    <path d="M6.8 13 C 8.6 14 9.2 15.2 8.4 17.2 C 8.2 15.9 7.6 15.4 6.8 15.2 Z"/>
    <ellipse cx="25.6" cy="19.6" rx="2.3" ry="1.6" transform="rotate(-20 25.6 19.6)"/>
    <rect x="26.9" y="13" width="0.9" height="6.6"/>
    <path d="M27.8 13 C 29.6 14 30.2 15.2 29.4 17.2 C 29.2 15.9 28.6 15.4 27.8 15.2 Z"/>
  </g>
  <path d="M2.5 28.5 L2.5 25 C2.5 24 3.5 23.3 4.5 23.2 L8.6 23 L10.6 20.8 C11 20.4 11.6 20.2
           12.2 20.2 L20.5 20.2 C21.1 20.2 21.7 20.4 22.1 20.8 L24.2 23 L28.8 23.2
           C30 23.3 30.6 24 30.6 25 L30.6 28.5 Z"
        fill="{hexcolour('R')}" stroke="{hexcolour('r')}" stroke-width="0.6"
        stroke-linejoin="round"/>
  <path d="M10.8 22.9 L12.3 21.2 L17.6 21.2 L17.6 22.9 Z" fill="{hexcolour('C')}"/>
  <path d="M18.6 22.9 L18.6 21.2 L21.4 21.2 L22.9 22.9 Z" fill="{hexcolour('C')}"/>
  <path d="M14.6 21.3 L14.6 22.8" stroke="{hexcolour('W')}" stroke-width="0.6"/>
  <path d="M18.1 23.3 L18.1 28" stroke="{hexcolour('r')}" stroke-width="0.5"/>
  <path d="M5.6 24.6 L7.6 24.6" stroke="{hexcolour('W')}" stroke-width="0.7"
        stroke-linecap="round"/>
  <rect x="29.4" y="24.3" width="1.2" height="1.6" fill="{hexcolour('Y')}"/>
  <g stroke="{hexcolour('k')}" stroke-width="0.7">
    <circle cx="8" cy="28.6" r="2.3" fill="{hexcolour('d')}"/>
    <circle cx="25" cy="28.6" r="2.3" fill="{hexcolour('d')}"/>
  </g>
  <circle cx="8" cy="28.6" r="1" fill="{hexcolour('l')}"/>
  <circle cx="25" cy="28.6" r="1" fill="{hexcolour('l')}"/>
"""


def render_svg(body, width, height, zoom, ground=None):
    """The picture rendered at `zoom` times its 1x size, as rows of (r, g, b, a)."""
    ground_rect = (f'<rect width="{width}" height="{height}" fill="{hexcolour(ground)}"/>'
                   if ground else "")
    svg = (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
           f'viewBox="0 0 {width} {height}">{ground_rect}{body}</svg>')
    png = subprocess.run(["rsvg-convert", "-z", str(zoom)], input=svg.encode(),
                         check=True, capture_output=True).stdout
    raw = subprocess.run(["convert", "png:-", "-depth", "8", "rgba:-"], input=png,
                         check=True, capture_output=True).stdout
    w, h = width * zoom, height * zoom
    assert len(raw) == w * h * 4, "unexpected render size"
    return w, h, raw


def reduce_render(raw, w, h, cell, allowed, transparent=None):
    """Averages each cell x cell block and takes the nearest allowed colour; a block less
    than half covered becomes the transparent index."""
    out = []
    for y in range(h // cell):
        for x in range(w // cell):
            acc = [0, 0, 0, 0]
            for j in range(cell):
                base = ((y * cell + j) * w + x * cell) * 4
                for i in range(cell):
                    r, g, b, a = raw[base + 4 * i:base + 4 * i + 4]
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            if transparent is not None and acc[3] < cell * cell * 255 / 2:
                out.append(transparent)
                continue
            avg = [acc[t] / max(acc[3], 1) for t in range(3)]
            out.append(min(allowed, key=lambda k: sum((avg[t] - PALETTE[k][t]) ** 2
                                                      for t in range(3))))
    return out


def colours_of(pixels):
    return sorted(set(pixels) - {TRANSPARENT})


def drawn_at(body, width, height, scale, allowed, ground=None, transparent=None):
    w, h, raw = render_svg(body, width, height, scale * SCALE, ground)
    return reduce_render(raw, w, h, SCALE, allowed, transparent)


def toolbar_at(scale):
    tiles_1x = toolbar_tiles()
    size = (16 * scale, 15 * scale)
    tiles = []
    for (name, body), tile_1x in zip(TILE_SVG.items(), tiles_1x):
        allowed = sorted(set(colours_of(tile_1x)) | {CODES["l"]})
        tiles.append(drawn_at(body, 16, 15, scale, allowed, ground="l"))
    width = size[0] * len(tiles)
    pixels = []
    for y in range(size[1]):
        for tile in tiles:
            pixels.extend(tile[y * size[0]:(y + 1) * size[0]])
    return width, size[1], pixels


def icon_2_at(scale):
    allowed = colours_of(icon_2())
    return drawn_at(ICON_2_SVG, 32, 32, scale, allowed, transparent=TRANSPARENT)


def main():
    os.makedirs(OUT, exist_ok=True)
    write_png(os.path.join(OUT, "icon_2.png"), 32, 32, icon_2(), TRANSPARENT)
    write_png(os.path.join(OUT, "icon_105.png"), 32, 32, grid(ICON_105, 32, 32), TRANSPARENT)
    w, h, px = toolbar()
    write_bmp(os.path.join(OUT, "toolbar_2.bmp"), w, h, px)
    w, h, px = logo()
    write_bmp(os.path.join(OUT, "bitmap_112.bmp"), w, h, px)
    # The same pictures for screens scaled by two and three, named as Qt names them.
    for zoom in (2, 3):
        write_png(os.path.join(OUT, f"icon_2@{zoom}x.png"), 32 * zoom, 32 * zoom,
                  icon_2_at(zoom), TRANSPARENT)
        w, h, px = toolbar_at(zoom)
        write_bmp(os.path.join(OUT, f"toolbar_2@{zoom}x.bmp"), w, h, px)
        w, h, px = logo(zoom)
        write_bmp(os.path.join(OUT, f"bitmap_112@{zoom}x.bmp"), w, h, px)


if __name__ == "__main__":
    main()

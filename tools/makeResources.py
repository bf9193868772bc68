#!/usr/bin/env python3
"""Writes the application's resources into resources/: pictures, colour icons,
cursors, the click sound and the text resources this program authors.

Run once after changing a drawing; the files it writes are committed, so the
build needs nothing but Qt's resource compiler. Standard library only. The
toolbar pictures taken from the Tango icon theme (public domain) are read
from its Debian package, tango-icon-theme, when it is installed; without it
the committed copies stay as they are.
"""

import html.entities
import math
import os
import struct
import sys
import unicodedata
import wave
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")
TANGO = "/usr/share/icons/Tango"
SAMPLES = 4  # subsamples per pixel edge: edges are anti-aliased


# ---------------------------------------------------------------- PNG files

def png_bytes(width, height, rgba, text=None):
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for x in range(width):
            raw.extend(rgba[y * width + x])

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    out = b"\x89PNG\r\n\x1a\n"
    out += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    for key, value in (text or {}).items():
        out += chunk(b"tEXt", key.encode("latin-1") + b"\0" + value.encode("latin-1"))
    out += chunk(b"IDAT", zlib.compress(bytes(raw), 9))
    out += chunk(b"IEND", b"")
    return out


def read_png(path):
    """8-bit RGBA or RGB, non-interlaced: what the icon theme ships."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or ctype not in (2, 6) or interlace:
                raise ValueError(path + ": unsupported PNG layout")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    bpp = 4 if ctype == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        ftype = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if ftype == 1:
                line[i] = (line[i] + a) & 255
            elif ftype == 2:
                line[i] = (line[i] + b) & 255
            elif ftype == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif ftype == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                pred = a if pa <= pb and pa <= pc else (b if pb <= pc else c)
                line[i] = (line[i] + pred) & 255
        rows.append(line)
        prev = line
    pixels = []
    for line in rows:
        for x in range(width):
            px = line[x * bpp:(x + 1) * bpp]
            pixels.append(tuple(px) if bpp == 4 else tuple(px) + (255,))
    return width, height, pixels


# ---------------------------------------------------------------- drawing

def hexcolor(text, alpha=255):
    return (int(text[0:2], 16), int(text[2:4], 16), int(text[4:6], 16), alpha)


class Canvas:
    """Shapes take the coordinates of the drawing's design size; scale draws
    the same design smaller (a 32-pixel icon's 16-pixel form), keeping
    strokes at least a pixel wide."""

    def __init__(self, width, height, fill=(0, 0, 0, 0), scale=1.0):
        self.width, self.height, self.scale = width, height, scale
        self.px = [list(map(float, fill)) for _ in range(width * height)]

    def _s(self, *values):
        return [v * self.scale for v in values]

    def _w(self, width):
        return max(1.0, width * self.scale) if self.scale < 1 else width

    def blend(self, x, y, color, coverage):
        if coverage <= 0 or not (0 <= x < self.width and 0 <= y < self.height):
            return
        r, g, b, a = color
        src = (a / 255.0) * coverage
        dst = self.px[y * self.width + x]
        da = dst[3] / 255.0
        out = src + da * (1 - src)
        if out <= 0:
            return
        for i, c in enumerate((r, g, b)):
            dst[i] = (c * src + dst[i] * da * (1 - src)) / out
        dst[3] = out * 255

    def fill(self, inside, color, box=None):
        """inside(x, y) for a point in pixel units; color a tuple or f(x, y)."""
        x0, y0, x1, y1 = box or (0, 0, self.width, self.height)
        x0, y0 = max(0, int(math.floor(x0))), max(0, int(math.floor(y0)))
        x1, y1 = min(self.width, int(math.ceil(x1))), min(self.height, int(math.ceil(y1)))
        step = 1.0 / SAMPLES
        for y in range(y0, y1):
            for x in range(x0, x1):
                hits = 0
                for sy in range(SAMPLES):
                    for sx in range(SAMPLES):
                        if inside(x + (sx + 0.5) * step, y + (sy + 0.5) * step):
                            hits += 1
                if hits:
                    c = color(x + 0.5, y + 0.5) if callable(color) else color
                    self.blend(x, y, c, hits / (SAMPLES * SAMPLES))

    # shapes
    def rect(self, x0, y0, x1, y1, color):
        x0, y0, x1, y1 = self._s(x0, y0, x1, y1)
        self.fill(lambda x, y: x0 <= x < x1 and y0 <= y < y1, color, (x0, y0, x1, y1))

    def round_rect(self, x0, y0, x1, y1, r, color):
        x0, y0, x1, y1, r = self._s(x0, y0, x1, y1, r)

        def inside(x, y):
            if not (x0 <= x < x1 and y0 <= y < y1):
                return False
            cx = min(max(x, x0 + r), x1 - r)
            cy = min(max(y, y0 + r), y1 - r)
            return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
        self.fill(inside, color, (x0, y0, x1, y1))

    def circle(self, cx, cy, r, color):
        cx, cy, r = self._s(cx, cy, r)
        self.fill(lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r, color,
                  (cx - r, cy - r, cx + r, cy + r))

    def line(self, xa, ya, xb, yb, width, color):
        xa, ya, xb, yb = self._s(xa, ya, xb, yb)
        half = self._w(width) / 2.0
        dx, dy = xb - xa, yb - ya
        length2 = dx * dx + dy * dy or 1e-9

        def inside(x, y):
            t = max(0.0, min(1.0, ((x - xa) * dx + (y - ya) * dy) / length2))
            return (x - xa - t * dx) ** 2 + (y - ya - t * dy) ** 2 <= half * half
        self.fill(inside, color, (min(xa, xb) - half, min(ya, yb) - half,
                                  max(xa, xb) + half, max(ya, yb) + half))

    def polyline(self, points, width, color):
        for (xa, ya), (xb, yb) in zip(points, points[1:]):
            self.line(xa, ya, xb, yb, width, color)

    def polygon(self, points, color):
        points = [tuple(self._s(x, y)) for x, y in points]

        def inside(x, y):
            hit = False
            for (xa, ya), (xb, yb) in zip(points, points[1:] + points[:1]):
                if (ya > y) != (yb > y) and x < xa + (y - ya) * (xb - xa) / (yb - ya):
                    hit = not hit
            return hit
        xs, ys = [p[0] for p in points], [p[1] for p in points]
        self.fill(inside, color, (min(xs), min(ys), max(xs), max(ys)))

    def paste(self, pixels, width, height, ox=0, oy=0):
        for y in range(height):
            for x in range(width):
                r, g, b, a = pixels[y * width + x]
                self.blend(ox + x, oy + y, (r, g, b, 255), a / 255.0)

    def rgba(self):
        return [tuple(int(round(max(0.0, min(255.0, c)))) for c in p) for p in self.px]


def vertical(top, bottom, y0, y1):
    def color(_, y):
        t = max(0.0, min(1.0, (y - y0) / float(y1 - y0 or 1)))
        return tuple(top[i] + (bottom[i] - top[i]) * t for i in range(4))
    return color


def mask_of(rgba):
    """The mask picture of an icon: black where it shows, white where it does not."""
    out = []
    for (_, _, _, a) in rgba:
        level = 255 - a
        out.append((level, level, level, 255))
    return out


# ---------------------------------------------------------------- output

def write(kind, rid, width, height, rgba, text=None, name=None):
    folder = os.path.join(ROOT, kind)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, (name or str(rid)) + ".png"), "wb") as f:
        f.write(png_bytes(width, height, rgba, text))


def icon_with_mask(rid, width, height, rgba):
    write("pictures", rid, width, height, rgba)
    write("pictures", rid + 1, width, height, mask_of(rgba))


def small_form(rid, width, height, rgba):
    """The hand-made 16-pixel form of a larger picture, for menus and small toolbars."""
    write("pictures", rid, width, height, rgba, name="%d-16" % rid)


def tango(size, name, folder="actions"):
    path = os.path.join(TANGO, "%dx%d" % (size, size), folder, name + ".png")
    return read_png(path) if os.path.exists(path) else None


# Tango's palette, so drawn icons sit well beside the theme's.
BLUE_DARK, BLUE, BLUE_LIGHT = hexcolor("204A87"), hexcolor("3465A4"), hexcolor("729FCF")
GREY_DARK, GREY, GREY_LIGHT = hexcolor("2E3436"), hexcolor("555753"), hexcolor("BABDB6")
PAPER = hexcolor("EEEEEC")
RED_DARK, RED = hexcolor("A40000"), hexcolor("CC0000")
GREEN_DARK, GREEN = hexcolor("4E9A06"), hexcolor("73D216")
ORANGE, YELLOW, PURPLE = hexcolor("F57900"), hexcolor("EDD400"), hexcolor("75507B")
WHITE, BLACK = (255, 255, 255, 255), (0, 0, 0, 255)


def letter_a(c, stroke, inner, weight):
    """A capital A of strokes, outlined the way the theme draws its letters."""
    for width, color in ((weight + 2, stroke), (weight, inner)):
        c.polyline([(6, 27), (16, 4), (26, 27)], width, color)
        c.line(10.5, 19, 21.5, 19, width * 0.8, color)


def draw_toolbar():
    taken = {
        222: "document-save", 218: "document-open", 220: "document-print",
        212: "edit-find", 206: "bookmark-new", 214: "accessories-text-editor",
        224: "x-office-spreadsheet", 210: "preferences-desktop-font",
        241: "format-text-bold", 243: "format-text-italic", 245: "format-text-underline",
    }
    folders = {"accessories-text-editor": "apps", "x-office-spreadsheet": "mimetypes",
               "preferences-desktop-font": "apps"}
    for rid, name in taken.items():
        path = os.path.join(TANGO, "32x32", folders.get(name, "actions"), name + ".png")
        if not os.path.exists(path):
            print("kept the committed copy of picture %d (%s)" % (rid, name))
            continue
        w, h, px = read_png(path)
        icon_with_mask(rid, w, h, px)
        small = os.path.join(TANGO, "16x16", folders.get(name, "actions"), name + ".png")
        if os.path.exists(small):
            small_form(rid, *read_png(small))

    for size in (32, 16):
        scale = size / 32.0
        save = icon_with_mask if size == 32 else small_form

        # Paragraph: a bulleted list.
        c = Canvas(size, size, scale=scale)
        for i, y in enumerate((8, 16, 24)):
            c.circle(7, y, 3.2, BLUE_DARK)
            c.circle(7, y, 2.2, BLUE_LIGHT)
            c.line(13, y, 27 - (i % 2) * 4, y, 3, GREY)
        save(208, size, size, c.rgba())

        # Plain: a letter without emphasis, in the theme's text-icon blue.
        c = Canvas(size, size, scale=scale)
        letter_a(c, BLUE_DARK, BLUE_LIGHT, 2.6)
        save(239, size, size, c.rgba())

        # Colour: a letter over a bar of colour.
        c = Canvas(size, size, scale=scale)
        c.polyline([(8, 22), (16, 3), (24, 22)], 4.2, GREY_DARK)
        c.line(11, 15, 21, 15, 3.2, GREY_DARK)
        c.rect(2, 24, 30, 31, GREY_DARK)
        stripes = (RED, ORANGE, YELLOW, GREEN, BLUE, PURPLE)
        for i, colour in enumerate(stripes):
            c.rect(3 + i * 26 / 6.0, 25, 3 + (i + 1) * 26 / 6.0, 30, colour)
        save(249, size, size, c.rgba())

    # The toolbar's overflow arrow and a menu button's arrow.
    c = Canvas(16, 16)
    for x in (3, 8):
        c.polyline([(x, 4), (x + 4, 8), (x, 12)], 2.2, GREY_DARK)
    icon_with_mask(226, 16, 16, c.rgba())
    c = Canvas(8, 8)
    c.polygon([(0.5, 2), (7.5, 2), (4, 6.5)], GREY_DARK)
    icon_with_mask(228, 8, 8, c.rgba())


def draw_sections():
    face = vertical(hexcolor("FFFFFF"), hexcolor("D3D7CF"), 0, 16)

    def button():
        c = Canvas(16, 16)
        c.round_rect(0, 0, 16, 16, 3, hexcolor("888A85"))
        c.round_rect(1, 1, 15, 15, 2.2, face)
        return c

    glyphs = []
    c = button()  # new
    c.line(8, 4, 8, 12, 2.6, GREEN_DARK)
    c.line(4, 8, 12, 8, 2.6, GREEN_DARK)
    glyphs.append(c)
    c = button()  # rename: a line of text with its caret
    c.line(4, 8, 9, 8, 2, GREY)
    c.line(11, 4, 11, 12, 1.6, BLUE_DARK)
    c.line(9.5, 4, 12.5, 4, 1.3, BLUE_DARK)
    c.line(9.5, 12, 12.5, 12, 1.3, BLUE_DARK)
    glyphs.append(c)
    c = button()  # duplicate: two pages
    for ox, oy in ((3, 3), (6, 6)):
        c.rect(ox, oy, ox + 7, oy + 7, GREY)
        c.rect(ox + 1, oy + 1, ox + 6, oy + 6, WHITE)
    glyphs.append(c)
    c = button()  # merge: two paths that meet
    c.polyline([(4, 4), (8, 8.5), (8, 12.5)], 1.8, BLUE_DARK)
    c.line(12, 4, 8, 8.5, 1.8, BLUE_DARK)
    glyphs.append(c)
    c = button()  # rearrange: up and down
    c.polygon([(5, 7), (8, 3), (11, 7)], BLUE_DARK)
    c.polygon([(5, 9), (8, 13), (11, 9)], BLUE_DARK)
    glyphs.append(c)
    c = button()  # delete
    c.line(5, 5, 11, 11, 2.2, RED_DARK)
    c.line(11, 5, 5, 11, 2.2, RED_DARK)
    glyphs.append(c)
    for i, c in enumerate(glyphs):
        write("pictures", 232 + i, 16, 16, c.rgba())

    # The masks cover the whole 21 by 22 look; the icon sits at its top left.
    def mask(level):
        c = Canvas(21, 22, WHITE)
        c.round_rect(0, 0, 16, 16, 3, BLACK)
        if level:
            c.round_rect(1, 1, 15, 15, 2.2, (level, level, level, 255))
        return c.rgba()
    write("pictures", 238, 21, 22, mask(0))
    write("pictures", 248, 21, 22, mask(70))


def draw_about():
    global SAMPLES
    SAMPLES = 2
    w, h = 400, 350
    c = Canvas(w, h)
    c.rect(0, 0, w, h, vertical(hexcolor("FBFAF5"), hexcolor("DCE6F2"), 0, h))
    for y in range(60, h - 20, 22):
        c.rect(30, y, w - 30, y + 1, hexcolor("729FCF", 70))
    c.rect(58, 40, 59, h - 20, hexcolor("CC0000", 80))
    # A quill across the page: a curved shaft, vanes that swell and taper, and barbs.
    def spine(t):
        p0, p1, p2 = (236.0, 262.0), (268.0, 150.0), (366.0, 34.0)
        u = 1 - t
        x = u * u * p0[0] + 2 * u * t * p1[0] + t * t * p2[0]
        y = u * u * p0[1] + 2 * u * t * p1[1] + t * t * p2[1]
        dx = 2 * u * (p1[0] - p0[0]) + 2 * t * (p2[0] - p1[0])
        dy = 2 * u * (p1[1] - p0[1]) + 2 * t * (p2[1] - p1[1])
        n = math.hypot(dx, dy)
        return x, y, -dy / n, dx / n

    def vane_width(t):
        return 0.0 if t < 0.22 else 26 * math.sin(math.pi * (t - 0.22) / 0.78) ** 0.7

    steps = [i / 60.0 for i in range(61)]
    left = [(x + nx * vane_width(t) * 1.1, y + ny * vane_width(t) * 1.1)
            for t in steps for x, y, nx, ny in [spine(t)]]
    right = [(x - nx * vane_width(t) * 0.8, y - ny * vane_width(t) * 0.8)
             for t in steps for x, y, nx, ny in [spine(t)]]
    outline = left + right[::-1]
    c.polygon(outline, vertical(hexcolor("FFFFFF", 235), hexcolor("C9D8EA", 235), 30, 230))
    for i in range(24, 60, 3):
        t = i / 60.0
        x, y, nx, ny = spine(t)
        vane = vane_width(t)
        c.line(x, y, x + nx * vane * 1.05 + 6 * ny, y + ny * vane * 1.05 - 6 * nx, 0.8, hexcolor("729FCF", 150))
        c.line(x, y, x - nx * vane * 0.75 + 5 * ny, y - ny * vane * 0.75 - 5 * nx, 0.8, hexcolor("729FCF", 150))
    c.polyline(outline + outline[:1], 1.4, BLUE)
    c.polyline([spine(t)[:2] for t in steps], 2.2, BLUE_DARK)
    x, y, _, _ = spine(0)
    c.line(x, y, x - 5, y + 12, 2.6, GREY_DARK)
    SAMPLES = 4
    write("pictures", 230, w, h, c.rgba())


def draw_editor_marks():
    c = Canvas(12, 12)  # block start
    c.polygon([(2, 3.5), (10, 3.5), (6, 9)], GREY)
    write("pictures", 254, 12, 12, c.rgba())
    c = Canvas(12, 12)  # block end
    c.polyline([(4, 2), (4, 9), (10, 9)], 1.6, GREY)
    write("pictures", 251, 12, 12, c.rgba())
    c = Canvas(12, 12)  # folded block
    c.round_rect(0.5, 0.5, 11.5, 11.5, 2, GREY)
    c.round_rect(1.5, 1.5, 10.5, 10.5, 1.4, WHITE)
    c.polygon([(4, 3), (9, 6), (4, 9)], GREY_DARK)
    write("pictures", 252, 12, 12, c.rgba())
    c = Canvas(16, 12)  # after a folded line
    c.round_rect(0.5, 2.5, 15.5, 9.5, 3, GREY_LIGHT)
    for x in (4.5, 8, 11.5):
        c.circle(x, 6, 1.2, GREY_DARK)
    write("pictures", 253, 16, 12, c.rgba())
    c = Canvas(12, 12)  # bookmark
    c.polygon([(2.5, 0.5), (9.5, 0.5), (9.5, 11.5), (6, 8), (2.5, 11.5)], BLUE_DARK)
    c.polygon([(3.5, 1.5), (8.5, 1.5), (8.5, 9.3), (6, 6.8), (3.5, 9.3)], BLUE_LIGHT)
    write("pictures", 255, 12, 12, c.rgba())
    c = Canvas(12, 12)  # compile error
    c.circle(6, 6, 5.6, RED_DARK)
    c.circle(6, 6, 4.6, RED)
    c.line(4, 4, 8, 8, 1.6, WHITE)
    c.line(8, 4, 4, 8, 1.6, WHITE)
    write("pictures", 256, 12, 12, c.rgba())
    c = Canvas(16, 22)  # the editor's strip of controls
    c.rect(0, 0, 16, 22, vertical(hexcolor("FDFDFC"), hexcolor("D3D7CF"), 0, 22))
    c.rect(0, 0, 16, 1, hexcolor("FFFFFF"))
    c.rect(0, 21, 16, 22, hexcolor("A0A39D"))
    write("pictures", 261, 16, 22, c.rgba())


def draw_color_icons():
    c = Canvas(16, 16)  # read only: a padlock
    c.fill(lambda x, y: 2.2 <= math.hypot(x - 8, y - 7) <= 4 and y <= 7.5, GREY, (3, 2, 13, 8))
    c.round_rect(3, 7, 13, 15, 1.5, hexcolor("C4A000"))
    c.round_rect(4, 8, 12, 14, 1, YELLOW)
    c.rect(7.3, 9.5, 8.7, 12.5, GREY_DARK)
    write("coloricons", 137, 16, 16, c.rgba())
    c = Canvas(10, 24)  # the splitter's grip
    for y in range(5, 21, 3):
        for x in (3, 7):
            c.circle(x, y, 1.1, GREY)
            c.circle(x - 0.4, y - 0.4, 0.5, WHITE)
    write("coloricons", 140, 10, 24, c.rgba())
    for rid, name, arrow in ((150, "go-first", "first"), (151, "go-previous", "previous"),
                             (152, "go-next", "next"), (153, "go-last", "last")):
        got = tango(16, name)
        if got:
            write("coloricons", rid, got[0], got[1], got[2])
        elif not os.path.exists(os.path.join(ROOT, "coloricons", "%d.png" % rid)):
            sys.exit("tango-icon-theme is needed for colour icon %d (%s)" % (rid, arrow))
    c = Canvas(16, 16)  # the style palette's triangle
    c.polygon([(5, 3.5), (12, 8), (5, 12.5)], GREY_DARK)
    write("coloricons", 180, 16, 16, c.rgba())
    c = Canvas(16, 16)  # a style: the pilcrow
    c.circle(7, 5.5, 3.6, BLUE_DARK)
    c.rect(7, 2, 13, 3.6, BLUE_DARK)
    c.rect(8.2, 2, 9.8, 14.5, BLUE_DARK)
    c.rect(11.2, 2, 12.8, 14.5, BLUE_DARK)
    write("coloricons", 181, 16, 16, c.rgba())


def outlined(c, shapes):
    """Cursor shapes: black outline first, then a white body, so they show on any ground."""
    for kind, args, grow in shapes:
        getattr(c, kind)(*args(grow), BLACK)
    for kind, args, _ in shapes:
        getattr(c, kind)(*args(0), WHITE)


def draw_cursors():
    c = Canvas(32, 32)
    finger = [
        ("line", lambda g: (11, 4, 11, 17, 4.4 + g), 2),  # index finger
        ("line", lambda g: (15, 12, 15, 18, 4.2 + g), 2),
        ("line", lambda g: (19, 13, 19, 19, 4.2 + g), 2),
        ("line", lambda g: (23, 14, 23, 20, 4.2 + g), 2),
        ("line", lambda g: (5.5, 17, 9.5, 22, 4 + g), 2),  # thumb
        ("round_rect", lambda g: (9 - g / 2, 15 - g / 2, 25 + g / 2, 28 + g / 2, 4), 2),
    ]
    outlined(c, finger)
    write("cursors", 168, 32, 32, c.rgba(), {"hotspot": "11,2"})

    c = Canvas(32, 32)
    split = [
        ("rect", lambda g: (14.5 - g / 2, 5 - g / 2, 17.5 + g / 2, 27 + g / 2), 2),
        ("polygon", lambda g: ([(12.5 + g / 2, 10 - g), (4 - g, 16), (12.5 + g / 2, 22 + g)],), 2),
        ("polygon", lambda g: ([(19.5 - g / 2, 10 - g), (28 + g, 16), (19.5 - g / 2, 22 + g)],), 2),
    ]
    outlined(c, split)
    write("cursors", 169, 32, 32, c.rgba(), {"hotspot": "16,16"})


# ---------------------------------------------------------------- sound

def write_click():
    rate, length = 22050, 0.018
    frames, seed = bytearray(), 12345
    for i in range(int(rate * length)):
        t = i / rate
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        noise = (seed / 0x7FFFFFFF) * 2 - 1
        value = (0.55 * math.sin(2 * math.pi * 1900 * t) + 0.45 * noise) * math.exp(-t * 320)
        frames += struct.pack("<h", int(max(-1.0, min(1.0, value)) * 26000))
    os.makedirs(os.path.join(ROOT, "sounds"), exist_ok=True)
    with wave.open(os.path.join(ROOT, "sounds", "168.wav"), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(bytes(frames))


# ---------------------------------------------------------------- texts

def write_text(rid, text):
    os.makedirs(os.path.join(ROOT, "text"), exist_ok=True)
    with open(os.path.join(ROOT, "text", "%d.txt" % rid), "wb") as f:
        f.write(text.encode("utf-8"))


def html_table():
    """The HTML 4 named entities of '&', '<', '>' and of every character above
    ASCII. The double quote stays raw (generated links carry it) and so does
    the bullet, which the export writes as its own link marker."""
    keep_raw = {ord('"'), 0x2022}
    rows = []
    for code, name in sorted(html.entities.codepoint2name.items()):
        if code in keep_raw or (code < 128 and chr(code) not in "&<>"):
            continue
        label = unicodedata.name(chr(code), "U+%04X" % code).title()
        rows.append("%s\t&%s;\t%s" % (label, name, chr(code)))
    # "&" first: a reader that replaces row by row must not touch the entities it wrote.
    rows.sort(key=lambda row: row.split("\t")[2] != "&")
    return "\r".join(rows)


COLOR_LIST = ("Red#FF0000\tDark Red#800000\tOrange#FF8000\tBrown#804000\tYellow#FFFF00\t"
              "Green#008000\tDark Green#004000\tTeal#008080\tCyan#00FFFF\tBlue#0000FF\t"
              "Navy#000080\tPurple#800080\tMagenta#FF00FF\tGray#808080\tLight Gray#C0C0C0\t"
              "White#FFFFFF")

STYLE = ("<style>\r"
         "body { font-family: Georgia, serif; max-width: 40em; margin: 2em auto; padding: 0 1em;"
         " line-height: 1.5; color: #222; background: #fff; }\r"
         "nav { font-family: sans-serif; font-size: 0.9em; margin: 1em 0; }\r"
         "nav a { margin-right: 1em; }\r"
         "</style>\r")

DOC_TEMPLATE = ("<!DOCTYPE html>\r<html>\r<head>\r<meta charset=\"utf-8\">\r"
                "<title>{title}</title>\r" + STYLE + "</head>\r<body>\r"
                "<nav><a href=\"{previousfile}\">{previousname}</a>"
                " <a href=\"{TOCfilename}\">Contents</a>"
                " <a href=\"{nextfile}\">{nextname}</a></nav>\r"
                "{sectiontext}\r"
                "<nav><a href=\"{previousfile}\">{previousname}</a>"
                " <a href=\"{TOCfilename}\">Contents</a>"
                " <a href=\"{nextfile}\">{nextname}</a></nav>\r"
                "</body>\r</html>\r")

TOC_TEMPLATE = ("<!DOCTYPE html>\r<html>\r<head>\r<meta charset=\"utf-8\">\r"
                "<title>{title}</title>\r" + STYLE + "</head>\r<body>\r"
                "<h1>{title}</h1>\r"
                "<p>{section}</p>\r"
                "</body>\r</html>\r")


# The hidden story: a title line of 59 characters and a subtitle line of 28,
# which the text area styles when it shows the story.
STORY = ("The Night the Caret Slipped Out Past the Final Full Stop...\r"
         "a tale told in one keystroke\r\r"
         "Every night, when the writer had gone to bed, the little caret blinked alone at "
         "the end of the chapter. It had watched every word arrive, one key at a time, and "
         "it wondered what lay beyond the last full stop. So one night it stepped over it.\r"
         "There was nothing there but white, soft and endless, like new snow. The caret "
         "blinked once, blinked twice, and then, because it could not help itself, it "
         "began to type.\r")


def write_qrc():
    entries = []
    for kind in ("pictures", "coloricons", "cursors", "sounds", "text"):
        names = os.listdir(os.path.join(ROOT, kind))
        for name in sorted(names, key=lambda n: (int(n.split(".")[0].split("-")[0]), n)):
            entries.append("    <file>%s/%s</file>\n" % (kind, name))
    with open(os.path.join(ROOT, "resources.qrc"), "w") as f:
        f.write('<!DOCTYPE RCC>\n<RCC version="1.0">\n  <qresource prefix="/qv">\n')
        f.writelines(entries)
        f.write("  </qresource>\n</RCC>\n")


def main():
    draw_toolbar()
    draw_sections()
    draw_editor_marks()
    draw_color_icons()
    draw_cursors()
    draw_about()
    write_click()
    write_text(300, html_table())
    write_text(1004, STORY)
    write_text(1005, COLOR_LIST)
    write_text(1010, DOC_TEMPLATE)
    write_text(1011, TOC_TEMPLATE)
    write_qrc()


if __name__ == "__main__":
    main()

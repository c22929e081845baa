#!/usr/bin/env python3
"""Draws the program's command pictures (16x16) and its window icon (32x32) and writes
them as XPM files into resources/.

Each picture is a few flat shapes in the Tango palette, with the one-pixel darker
outline and light vertical shading of the desktop's classic icon themes. Shapes are
signed distance functions sampled 8x8 times per pixel, so edges come out smooth; XPM
knows no partial transparency, so an edge pixel is either left out (less than half
covered) or blended with a light menu background.

Usage: tools/icons/make_icons.py [output folder]   (default: resources/ of this tree)
The output is the same on every run: no randomness, no dates.
"""

import math
import os
import sys

# --- Tango palette -----------------------------------------------------------------


def rgb(text):
    return tuple(int(text[i:i + 2], 16) / 255.0 for i in (1, 3, 5))


BUTTER = [rgb("#fce94f"), rgb("#edd400"), rgb("#c4a000")]
ORANGE = [rgb("#fcaf3e"), rgb("#f57900"), rgb("#ce5c00")]
CHOCOLATE = [rgb("#e9b96e"), rgb("#c17d11"), rgb("#8f5902")]
GREEN = [rgb("#8ae234"), rgb("#73d216"), rgb("#4e9a06")]
BLUE = [rgb("#729fcf"), rgb("#3465a4"), rgb("#204a87")]
PLUM = [rgb("#ad7fa8"), rgb("#75507b"), rgb("#5c3566")]
RED = [rgb("#ef2929"), rgb("#cc0000"), rgb("#a40000")]
ALU = [rgb("#eeeeec"), rgb("#d3d7cf"), rgb("#babdb6"), rgb("#888a85"), rgb("#555753"),
       rgb("#2e3436")]
WHITE = (1.0, 1.0, 1.0)
# What a half-covered edge pixel is blended with: a light menu or toolbar.
BACKGROUND = rgb("#f6f5f4")

SUPERSAMPLE = 8

# --- shapes as signed distance functions (negative inside) ---------------------------


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length2))
    qx, qy = ax + t * dx - px, ay + t * dy - py
    return math.sqrt(qx * qx + qy * qy)


def polygon(points):
    edges = list(zip(points, points[1:] + points[:1]))

    def sdf(x, y):
        inside = False
        best = 1e9
        for (ax, ay), (bx, by) in edges:
            best = min(best, seg_dist(x, y, ax, ay, bx, by))
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                inside = not inside
        return -best if inside else best
    return sdf


def rect(x0, y0, x1, y1):
    return polygon([(x0, y0), (x1, y0), (x1, y1), (x0, y1)])


def rounded_rect(x0, y0, x1, y1, r):
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r

    def sdf(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - r
    return sdf


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ellipse(cx, cy, rx, ry):
    def sdf(x, y):
        k = math.hypot((x - cx) / rx, (y - cy) / ry)
        return (k - 1.0) * min(rx, ry)
    return sdf


def path(points, width, closed=False):
    """A stroke of the given width along a polyline."""
    pairs = list(zip(points, points[1:] + (points[:1] if closed else [])))
    half = width / 2

    def sdf(x, y):
        return min(seg_dist(x, y, a[0], a[1], b[0], b[1]) for a, b in pairs) - half
    return sdf


def arc_points(cx, cy, r, start, end, steps=48):
    """Points along a circle, angles in degrees, clockwise on screen."""
    return [(cx + r * math.cos(math.radians(start + (end - start) * i / steps)),
             cy + r * math.sin(math.radians(start + (end - start) * i / steps)))
            for i in range(steps + 1)]


def star(cx, cy, outer, inner, tips=5, turn=-90):
    points = []
    for i in range(tips * 2):
        r = outer if i % 2 == 0 else inner
        a = math.radians(turn + i * 180.0 / tips)
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(points)


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def subtract(shape, cut):
    return lambda x, y: max(shape(x, y), -cut(x, y))


def rotated(shape, cx, cy, degrees):
    a = math.radians(-degrees)
    c, s = math.cos(a), math.sin(a)
    return lambda x, y: shape(cx + (x - cx) * c - (y - cy) * s, cy + (x - cx) * s + (y - cy) * c)


def outline_of(shape, width=1.0):
    return lambda x, y: abs(shape(x, y)) - width / 2


def vertical(top, bottom, y0, y1):
    """A colour that goes from top at y0 to bottom at y1."""
    def colour(x, y):
        t = max(0.0, min(1.0, (y - y0) / (y1 - y0)))
        return tuple(a + (b - a) * t for a, b in zip(top, bottom))
    return colour


# --- the canvas ---------------------------------------------------------------------


class Canvas:
    def __init__(self, size):
        self.size = size
        n = size * SUPERSAMPLE
        self.n = n
        # Premultiplied red, green, blue, alpha per sample.
        self.samples = [[0.0, 0.0, 0.0, 0.0] for _ in range(n * n)]

    def paint(self, shape, colour, alpha=1.0):
        """Paints colour (a tuple, or a function of x and y) wherever shape is inside."""
        n, step = self.n, 1.0 / SUPERSAMPLE
        for j in range(n):
            y = (j + 0.5) * step
            row = j * n
            for i in range(n):
                x = (i + 0.5) * step
                if shape(x, y) > 0:
                    continue
                c = colour(x, y) if callable(colour) else colour
                s = self.samples[row + i]
                keep = 1.0 - alpha
                s[0] = c[0] * alpha + s[0] * keep
                s[1] = c[1] * alpha + s[1] * keep
                s[2] = c[2] * alpha + s[2] * keep
                s[3] = alpha + s[3] * keep

    def erase(self, shape):
        n, step = self.n, 1.0 / SUPERSAMPLE
        for j in range(n):
            for i in range(n):
                if shape((i + 0.5) * step, (j + 0.5) * step) <= 0:
                    self.samples[j * n + i] = [0.0, 0.0, 0.0, 0.0]

    def shape(self, shape, fill, outline, width=1.0):
        """A filled shape with an outline centred on its edge."""
        if fill is not None:
            self.paint(shape, fill)
        if outline is not None:
            self.paint(outline_of(shape, width), outline)

    def pixels(self):
        """Rows of pixels: None for transparent, else an (r, g, b) tuple of 0..255."""
        k = SUPERSAMPLE
        rows = []
        for py in range(self.size):
            row = []
            for px in range(self.size):
                total = [0.0, 0.0, 0.0, 0.0]
                for j in range(k):
                    base = (py * k + j) * self.n + px * k
                    for i in range(k):
                        s = self.samples[base + i]
                        for c in range(4):
                            total[c] += s[c]
                total = [t / (k * k) for t in total]
                a = total[3]
                if a < 0.5:
                    row.append(None)
                else:
                    row.append(tuple(int(round(255 * min(1.0, total[c] + (1 - a) * BACKGROUND[c])))
                                     for c in range(3)))
            rows.append(row)
        return rows


# --- XPM output -----------------------------------------------------------------------

CODES = ("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"
         "#$%&'()*+,-/:;<=>?@[]^_`{|}~")


def xpm(name, rows):
    colours = sorted({c for row in rows for c in row if c is not None})
    width = 1 if len(colours) < len(CODES) else 2
    if width == 1:
        codes = list(CODES[:len(colours)])
    else:
        codes = [a + b for a in CODES for b in CODES][:len(colours)]
    none = " " * width
    code_of = dict(zip(colours, codes))
    lines = ["/* XPM */",
             "static const char* const %s_xpm[] = {" % name,
             '"%d %d %d %d",' % (len(rows[0]), len(rows), len(colours) + 1, width),
             '"%s c None",' % none]
    for colour, code in zip(colours, codes):
        lines.append('"%s c #%02X%02X%02X",' % ((code,) + colour))
    body = ['"%s"' % "".join(none if c is None else code_of[c] for c in row) for row in rows]
    lines.append(",\n".join(body))
    lines.append("};")
    return "\n".join(lines) + "\n"


# --- shared parts -----------------------------------------------------------------


def page(cv, x0, y0, x1, y1, fold=3.0, lines=False):
    """A sheet of paper with a folded top-right corner."""
    body = polygon([(x0, y0), (x1 - fold, y0), (x1, y0 + fold), (x1, y1), (x0, y1)])
    cv.shape(body, vertical(WHITE, ALU[0], y0, y1), ALU[3])
    if lines:
        y = math.floor(y0 + fold + 1.5) + 0.5
        while y < y1 - 1.5:
            cv.paint(path([(x0 + 2, y), (x1 - 2, y)], 1.0), ALU[2])
            y += 2.0
    cv.shape(polygon([(x1 - fold, y0), (x1 - fold, y0 + fold), (x1, y0 + fold)]), ALU[1], ALU[3])


def table(cv, x0, y0, x1, y1, columns=3, highlight=None):
    """A grid with a blue header row; highlight colours one column (0-based)."""
    cv.shape(rect(x0, y0, x1, y1), WHITE, None)
    header = y0 + 3
    width = (x1 - x0) / columns
    if highlight is not None:
        cx0 = x0 + highlight * width
        cv.paint(rect(cx0, header, cx0 + width, y1), PLUM[0])
    cv.paint(rect(x0, y0, x1, header), vertical(BLUE[0], BLUE[1], y0, header))
    for c in range(1, columns):
        x = round(x0 + c * width - 0.5) + 0.5
        cv.paint(path([(x, header), (x, y1)], 1.0), ALU[2])
    y = header + 3
    while y < y1 - 0.5:
        cv.paint(path([(x0, y), (x1, y)], 1.0), ALU[2])
        y += 3
    cv.paint(outline_of(rect(x0, y0, x1, y1)), ALU[4])


def arrow_right(cv, x0, x1, cy, shaft=3.0, head=7.0, colours=GREEN):
    """A fat arrow pointing right, its tip at x1."""
    neck = x1 - head / 2 - 0.5
    shape = polygon([(x0, cy - shaft / 2), (neck, cy - shaft / 2), (neck, cy - head / 2),
                     (x1, cy), (neck, cy + head / 2), (neck, cy + shaft / 2),
                     (x0, cy + shaft / 2)])
    cv.shape(shape, vertical(colours[0], colours[1], cy - head / 2, cy + head / 2), colours[2])


def plus_badge(cv, cx, cy, arm=3.0, thick=2.0, colours=GREEN):
    h, t = arm, thick / 2
    shape = polygon([(cx - t, cy - h), (cx + t, cy - h), (cx + t, cy - t), (cx + h, cy - t),
                     (cx + h, cy + t), (cx + t, cy + t), (cx + t, cy + h), (cx - t, cy + h),
                     (cx - t, cy + t), (cx - h, cy + t), (cx - h, cy - t), (cx - t, cy - t)])
    cv.shape(shape, colours[1], colours[2])


def minus_badge(cv, cx, cy, arm=3.0, thick=2.0, colours=RED):
    cv.shape(rect(cx - arm, cy - thick / 2, cx + arm, cy + thick / 2), colours[1], colours[2])


def cross_badge(cv, cx, cy, arm=2.5):
    for dx in (-1, 1):
        line = [(cx - arm, cy - arm * dx), (cx + arm, cy + arm * dx)]
        cv.paint(path(line, 3.2), RED[2])
    for dx in (-1, 1):
        line = [(cx - arm, cy - arm * dx), (cx + arm, cy + arm * dx)]
        cv.paint(path(line, 1.4), RED[0])


def play_mark(cv, x0, y0, x1, y1):
    shape = polygon([(x0, y0), (x1, (y0 + y1) / 2), (x0, y1)])
    cv.shape(shape, vertical(GREEN[0], GREEN[1], y0, y1), GREEN[2])


def cylinder(cv, x0, x1, top, bottom, colours=BLUE, lid=0.22):
    """A database drum: body from top to bottom, ellipses of height lid * width."""
    cx, rx = (x0 + x1) / 2, (x1 - x0) / 2
    ry = (x1 - x0) * lid
    body = union(rect(x0, top, x1, bottom), ellipse(cx, bottom, rx, ry))
    shade = lambda x, y: tuple(a + (b - a) * abs(x - cx) / rx for a, b in zip(colours[0], colours[1]))
    cv.shape(body, shade, colours[2])
    cv.shape(ellipse(cx, top, rx, ry), colours[0], colours[2])


def info_glyph(cv, cx, cy, scale=1.0):
    cv.paint(circle(cx, cy - 2.6 * scale, 1.05 * scale), WHITE)
    cv.paint(rect(cx - 0.95 * scale, cy - 0.9 * scale, cx + 0.95 * scale, cy + 3.6 * scale), WHITE)


def floppy(cv, x0, y0, x1, y1):
    w = x1 - x0
    body = polygon([(x0, y0), (x1 - 1.5, y0), (x1, y0 + 1.5), (x1, y1), (x0, y1)])
    cv.shape(body, vertical(BLUE[0], BLUE[1], y0, y1), BLUE[2])
    # The label at the top, the metal shutter at the bottom.
    cv.shape(rect(x0 + 2, y0, x1 - 2, y0 + w * 0.42), vertical(WHITE, ALU[0], y0, y1), None)
    cv.paint(outline_of(rect(x0 + 2, y0, x1 - 2, y0 + w * 0.42)), ALU[3])
    for k in (1, 2):
        y = y0 + round(w * 0.14 * k) + 0.5
        cv.paint(path([(x0 + 3.5, y), (x1 - 3.5, y)], 1.0), ALU[2])
    sx0, sx1 = x0 + w * 0.27, x1 - w * 0.22
    cv.shape(rect(sx0, y1 - w * 0.33, sx1, y1), ALU[1], ALU[3])
    cv.paint(rect(sx0 + 1.5, y1 - w * 0.33 + 1.5, sx0 + 3, y1 - 1), ALU[4])
    cv.paint(outline_of(body), BLUE[2])


def pencil(cv, tip_x, tip_y, length, angle, thick=3.2):
    """A pencil pointing at (tip_x, tip_y), its body going up and to the right."""
    a = math.radians(angle)
    ux, uy = math.cos(a), -math.sin(a)          # from the tip towards the end
    nx, ny = -uy, ux
    half = thick / 2
    wood = 2.6

    def at(d, side):
        return (tip_x + ux * d + nx * side, tip_y + uy * d + ny * side)
    body = polygon([at(wood, -half), at(length, -half), at(length, half), at(wood, half)])
    cv.shape(body, ORANGE[1], ORANGE[2])
    cv.paint(path([at(wood + 0.6, 0), at(length - 0.6, 0)], 0.9), ORANGE[0])
    cv.shape(polygon([at(0, 0), at(wood, -half), at(wood, half)]), CHOCOLATE[0], CHOCOLATE[2])
    cv.paint(circle(*at(0.5, 0), 0.7), ALU[5])
    cv.shape(polygon([at(length, -half), at(length + 1.6, -half), at(length + 1.6, half),
                      at(length, half)]), ALU[1], ALU[4])


def magnifier(cv, cx, cy, r):
    handle = [(cx + r * 0.75, cy + r * 0.75), (cx + r * 1.75, cy + r * 1.75)]
    cv.paint(path(handle, 2.8), ALU[5])
    cv.paint(circle(cx, cy, r), (0.85, 0.92, 1.0), 0.85)
    cv.paint(outline_of(circle(cx, cy, r), 1.6), ALU[4])
    cv.paint(path(arc_points(cx, cy, r - 1.6, 200, 260, 8), 0.8), WHITE)


# --- the pictures -----------------------------------------------------------------


def cmd_new_project(cv):
    page(cv, 3.5, 1.5, 13.5, 14.5, fold=3.5)
    cv.shape(star(4.8, 4.8, 4.3, 1.9), vertical(BUTTER[0], BUTTER[1], 1, 9), BUTTER[2], 0.9)


def cmd_load_project(cv):
    back = polygon([(1.5, 3.5), (6.0, 3.5), (7.5, 5.0), (13.5, 5.0), (13.5, 13.5), (1.5, 13.5)])
    cv.shape(back, CHOCOLATE[0], CHOCOLATE[2])
    cv.shape(rect(3.5, 6.5, 12.5, 12.0), WHITE, ALU[3])
    front = polygon([(4.0, 8.5), (15.5, 8.5), (13.5, 13.5), (1.5, 13.5)])
    cv.shape(front, vertical(BUTTER[0], BUTTER[1], 8.5, 13.5), BUTTER[2])
    cv.paint(outline_of(back), CHOCOLATE[2])
    cv.paint(path([(1.5, 13.5), (13.5, 13.5)], 1.0), CHOCOLATE[2])


def cmd_save_project(cv):
    floppy(cv, 1.5, 1.5, 14.5, 14.5)


def cmd_save_project_as(cv):
    floppy(cv, 0.5, 0.5, 11.5, 11.5)
    pencil(cv, 6.3, 14.6, 10.5, 45)


def cmd_run_import(cv):
    play_mark(cv, 3.5, 1.5, 14.0, 14.5)


def cmd_exit(cv):
    # A door frame with the door swung open, and an arrow leaving through it.
    cv.shape(rect(1.5, 1.5, 9.5, 14.5), ALU[5], ALU[5])
    door = polygon([(1.5, 1.5), (5.5, 3.0), (5.5, 15.5), (1.5, 14.5)])
    cv.shape(door, vertical(CHOCOLATE[0], CHOCOLATE[1], 1, 15), CHOCOLATE[2])
    cv.paint(circle(4.3, 8.8, 0.7), BUTTER[1])
    arrow_right(cv, 6.5, 15.5, 8.0, shaft=3.0, head=8.0, colours=RED)


def cmd_refresh_database(cv):
    # A ring turning clockwise, open at the right, the arrow head at its end.
    cx, cy, r, end = 7.5, 8.0, 5.0, 320.0
    ring = arc_points(cx, cy, r, 50, end, 40)
    cv.paint(path(ring, 3.4), BLUE[2])
    cv.paint(path(ring, 1.6), vertical(BLUE[0], BLUE[1], 3, 14))
    a = math.radians(end)
    ex, ey = ring[-1]
    tx, ty = -math.sin(a), math.cos(a)      # along the ring, clockwise
    nx, ny = math.cos(a), math.sin(a)       # outwards
    head = polygon([(ex + tx * 4.0, ey + ty * 4.0), (ex + nx * 3.4 - tx * 0.3, ey + ny * 3.4 - ty * 0.3),
                    (ex - nx * 3.4 - tx * 0.3, ey - ny * 3.4 - ty * 0.3)])
    cv.shape(head, BLUE[0], BLUE[2])


def cmd_connection_info(cv):
    cylinder(cv, 1.5, 11.5, 3.0, 12.0, colours=[ALU[0], ALU[2], ALU[4]])
    cv.shape(circle(11.0, 11.0, 4.3), vertical(BLUE[0], BLUE[1], 7, 15), BLUE[2])
    info_glyph(cv, 11.0, 11.0, 0.85)


def cmd_run_query(cv):
    page(cv, 1.5, 1.5, 12.5, 14.5, fold=3.0, lines=True)
    play_mark(cv, 8.5, 7.5, 15.5, 15.0)


def cmd_delete_from_table(cv):
    body = polygon([(3.5, 5.5), (12.5, 5.5), (11.5, 14.5), (4.5, 14.5)])
    cv.shape(body, vertical(ALU[0], ALU[2], 5, 15), ALU[4])
    for x in (6.5, 8.5, 10.0):
        cv.paint(path([(x, 7.5), (x - (x - 8) * 0.1, 12.5)], 1.0), ALU[3])
    cv.shape(rounded_rect(6.0, 1.5, 10.0, 4.0, 1.0), None, ALU[4])
    cv.shape(rect(2.0, 3.5, 14.0, 5.5), vertical(ALU[0], ALU[1], 3, 6), ALU[4])


def key(cv, cx, cy, scale=1.0, colours=BUTTER):
    """A key lying flat, its bow centred at (cx, cy), the bit to the right."""
    s = scale
    bow = circle(cx, cy, 3.3 * s)
    shaft = rect(cx + 2.5 * s, cy - 1.1 * s, cx + 10.5 * s, cy + 1.1 * s)
    bits = union(rect(cx + 6.5 * s, cy, cx + 7.9 * s, cy + 3.3 * s),
                 rect(cx + 9.0 * s, cy, cx + 10.5 * s, cy + 2.6 * s))
    whole = union(bow, shaft, bits)
    shape = subtract(whole, circle(cx - 0.9 * s, cy, 1.2 * s))
    cv.shape(shape, vertical(colours[0], colours[1], cy - 3, cy + 3), colours[2])


def cmd_add_primary_key(cv):
    key(cv, 4.3, 9.5)
    plus_badge(cv, 11.5, 4.5, arm=3.5, thick=2.2)


def cmd_map_to_database(cv):
    table(cv, 6.5, 1.5, 15.5, 14.5, columns=2)
    arrow_right(cv, 0.5, 10.5, 8.5, shaft=3.2, head=8.0)


def cmd_map_automatically(cv):
    table(cv, 6.5, 1.5, 15.5, 14.5, columns=2)
    arrow_right(cv, 0.5, 10.5, 10.5, shaft=3.2, head=7.0)
    cv.shape(star(4.0, 3.8, 3.6, 1.5), vertical(BUTTER[0], BUTTER[1], 0, 8), BUTTER[2], 0.9)


def cmd_clear_mapping(cv):
    table(cv, 6.5, 1.5, 15.5, 14.5, columns=2)
    arrow_right(cv, 0.5, 10.5, 8.5, shaft=3.2, head=8.0, colours=[ALU[1], ALU[2], ALU[3]])
    cross_badge(cv, 4.0, 4.0, 2.6)


def eraser(cv, ax, ay, bx, by, thick):
    """An eraser lying from its rubber end at a to its sleeve end at b."""
    length = math.hypot(bx - ax, by - ay)
    ux, uy = (bx - ax) / length, (by - ay) / length
    nx, ny = -uy * thick / 2, ux * thick / 2
    mx, my = ax + (bx - ax) * 0.45, ay + (by - ay) * 0.45
    rubber = polygon([(ax + nx, ay + ny), (mx + nx, my + ny), (mx - nx, my - ny), (ax - nx, ay - ny)])
    sleeve = polygon([(mx + nx, my + ny), (bx + nx, by + ny), (bx - nx, by - ny), (mx - nx, my - ny)])
    cv.shape(rubber, rgb("#f4b8b8"), RED[2])
    cv.shape(sleeve, vertical(BLUE[0], BLUE[1], min(ay, by), max(ay, by)), BLUE[2])


def cmd_clear_all_mappings(cv):
    table(cv, 0.5, 0.5, 12.5, 12.5, columns=3)
    eraser(cv, 7.5, 13.5, 14.0, 7.0, 4.6)


def cmd_add_virtual_column(cv):
    table(cv, 0.5, 1.5, 12.5, 14.5, columns=3, highlight=2)
    plus_badge(cv, 12.0, 11.5, arm=3.5, thick=2.2)


def cmd_remove_virtual_column(cv):
    table(cv, 0.5, 1.5, 12.5, 14.5, columns=3, highlight=2)
    minus_badge(cv, 12.0, 11.5, arm=3.5, thick=2.2)


def chain_link(cv, ax, ay, bx, by, r):
    ring = lambda x, y: abs(seg_dist(x, y, ax, ay, bx, by) - r)
    cv.paint(lambda x, y: ring(x, y) - 1.35, ALU[4])
    cv.paint(lambda x, y: ring(x, y) - 0.55, ALU[1])


def cmd_map_master_columns(cv):
    chain_link(cv, 3.7, 12.3, 7.2, 8.8, 2.3)
    chain_link(cv, 8.8, 7.2, 12.3, 3.7, 2.3)
    # The first link passes over the second where they meet, so they interlock.
    cv.paint(lambda x, y: max(abs(seg_dist(x, y, 3.7, 12.3, 7.2, 8.8) - 2.3) - 1.35,
                              -(x + y - 15.6), x - y + 1.0), ALU[4])
    cv.paint(lambda x, y: max(abs(seg_dist(x, y, 3.7, 12.3, 7.2, 8.8) - 2.3) - 0.55,
                              -(x + y - 15.6), x - y + 1.0), ALU[1])


def cmd_show_data_sample(cv):
    table(cv, 0.5, 0.5, 12.5, 12.5, columns=3)
    magnifier(cv, 9.0, 9.0, 3.6)


def cmd_manual(cv):
    # A closed book: the pages' edge below and to the right of the cover.
    cv.shape(rect(4.5, 2.5, 14.5, 14.5), WHITE, ALU[3])
    cv.paint(path([(5.5, 13.0), (13.0, 13.0), (13.0, 3.5)], 1.0), ALU[1])
    cv.shape(rect(2.5, 1.5, 12.5, 12.5), vertical(BLUE[0], BLUE[1], 1, 13), BLUE[2])
    cv.shape(rect(2.5, 1.5, 4.5, 12.5), BLUE[2], BLUE[2])
    cv.shape(rect(6.5, 3.5, 10.5, 6.5), WHITE, None)
    cv.paint(path([(7.5, 5.0), (9.5, 5.0)], 1.0), ALU[3])


def cmd_about(cv):
    cv.shape(circle(8.0, 8.0, 6.6), vertical(BLUE[0], BLUE[1], 1, 15), BLUE[2])
    info_glyph(cv, 8.0, 8.6, 1.2)


def quarnello(cv):
    # The window icon: a page of records going into a database.
    page(cv, 2.5, 2.5, 19.5, 27.5, fold=5.0)
    for k, y in enumerate(range(9, 26, 3)):
        cv.paint(path([(5.5, y + 0.5), (16.5 - (k % 2) * 4, y + 0.5)], 1.0), ALU[3])
    cylinder(cv, 15.5, 29.5, 9.0, 27.0, lid=0.2)
    for y in (15.5, 21.5):
        cv.paint(path(arc_points(22.5, y, 7.0, 10, 170, 16), 1.0), BLUE[2])
    arrow_right(cv, 7.5, 24.5, 17.5, shaft=5.0, head=12.0)


PICTURES = [
    ("cmd_new_project", 16, cmd_new_project),
    ("cmd_load_project", 16, cmd_load_project),
    ("cmd_save_project", 16, cmd_save_project),
    ("cmd_save_project_as", 16, cmd_save_project_as),
    ("cmd_run_import", 16, cmd_run_import),
    ("cmd_exit", 16, cmd_exit),
    ("cmd_refresh_database", 16, cmd_refresh_database),
    ("cmd_connection_info", 16, cmd_connection_info),
    ("cmd_run_query", 16, cmd_run_query),
    ("cmd_delete_from_table", 16, cmd_delete_from_table),
    ("cmd_add_primary_key", 16, cmd_add_primary_key),
    ("cmd_clear_all_mappings", 16, cmd_clear_all_mappings),
    ("cmd_map_automatically", 16, cmd_map_automatically),
    ("cmd_map_to_database", 16, cmd_map_to_database),
    ("cmd_clear_mapping", 16, cmd_clear_mapping),
    ("cmd_add_virtual_column", 16, cmd_add_virtual_column),
    ("cmd_remove_virtual_column", 16, cmd_remove_virtual_column),
    ("cmd_map_master_columns", 16, cmd_map_master_columns),
    ("cmd_show_data_sample", 16, cmd_show_data_sample),
    ("cmd_manual", 16, cmd_manual),
    ("cmd_about", 16, cmd_about),
    ("quarnello", 32, quarnello),
]


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(here, "..", "..", "resources")
    only = set(sys.argv[2:])
    for name, size, draw in PICTURES:
        if only and name not in only:
            continue
        cv = Canvas(size)
        draw(cv)
        with open(os.path.join(out, name + ".xpm"), "w") as f:
            f.write(xpm(name, cv.pixels()))


if __name__ == "__main__":
    main()

"""Board, cells, soldiers, piece previews, props and effects."""

import math
from svgkit import (Doc, OUT, path, circle, ellipse, rect, poly, polyline, line, g, about, star_pts,
                    ring_pts, smooth, sparkle, lighten, darken, mix, pol, rrect_path)

# ----------------------------------------------------------------------------
# Board


def tile(d, x, y, s, top, bottom, border, r=12, sw=2.5):
    """Rounded board tile with a soft bevel."""
    return [
        rect(x, y, s, s, r, fill=d.lin([(0, top), (1, bottom)]), stroke=border, sw=sw),
        path("M%g,%g Q%g,%g %g,%g H%g" % (x + 5, y + r + 4, x + 5, y + 5, x + r + 4, y + 5, x + s - r - 4),
             stroke=lighten(top, 0.25), sw=2, op=0.55),
    ]


def empty_slot(x, y, fill):
    """The empty-cell look at (x, y) of a 90 px slot; `fill` is the tile's gradient."""
    top = "#333b66"
    return [
        rect(x + 4, y + 4, 82, 82, 13, fill=fill, stroke="#4a5488", sw=2.5),
        path("M%g,%g Q%g,%g %g,%g H%g" % (x + 9, y + 21, x + 9, y + 9, x + 21, y + 9, x + 69),
             stroke=lighten(top, 0.25), sw=2, op=0.55),
        rect(x + 30, y + 30, 30, 30, 8, fill="#ffffff", stroke=None, op=0.03),
    ]


def board_cell():
    d = Doc(90, 90)
    return d, empty_slot(0, 0, d.lin([(0, "#333b66"), (1, "#232846")]))


def board_frame():
    d = Doc(90, 90)
    body = [
        rect(5, 5, 80, 80, 13, stroke="#3ff0ff", sw=9, op=0.45),
        rect(5, 5, 80, 80, 13, stroke="#ffffff", sw=4.5),
        rect(5, 5, 80, 80, 13, fill="#9ff8ff", stroke=None, op=0.12),
    ]
    # corner ticks make the marker read even over a bright knight tile
    for (cx, cy, sx, sy) in ((5, 5, 1, 1), (85, 5, -1, 1), (5, 85, 1, -1), (85, 85, -1, -1)):
        body.append(path("M%g,%g V%g Q%g,%g %g,%g H%g" % (cx + sx * 2, cy + sy * 24, cy + sy * 10, cx + sx * 2,
                                                          cy + sy * 2, cx + sx * 10, cy + sy * 2, cx + sx * 24),
                         stroke="#3ff0ff", sw=4))
    return d, body


def boulder(d, cx, cy, r, seed=0, light="#e4e7ee", mid="#a3a9b6", dark="#5d6372"):
    """A chunky cartoon boulder: irregular outline, top-left light, cracks."""
    wob = [1.0, 0.93, 1.02, 0.9, 0.98, 1.04, 0.92, 0.97, 1.03, 0.95]
    rs = [r * wob[(i + seed) % len(wob)] for i in range(10)]
    pts = ring_pts(cx, cy, rs, a0=-90 + seed * 7)
    pts = [(x, cy + (y - cy) * 0.86 + r * 0.06) for x, y in pts]
    outline = smooth(pts)
    grad = d.rad([(0, light), (0.55, mid), (1, dark)], cx=0.35, cy=0.3, r=0.8)
    out = [
        path(outline, fill=grad, stroke=OUT, sw=max(2.5, r * 0.09)),
        # lower shade band
        path("M%g,%g Q%g,%g %g,%g Q%g,%g %g,%g" % (cx - r * 0.8, cy + r * 0.25, cx - r * 0.2, cy + r * 0.7,
                                                  cx + r * 0.75, cy + r * 0.2, cx + r * 0.3, cy + r * 0.82,
                                                  cx - r * 0.8, cy + r * 0.25),
             fill=dark, stroke=None, op=0.35),
        ellipse(cx - r * 0.35, cy - r * 0.38, r * 0.28, r * 0.15, fill="#ffffff", stroke=None, op=0.55,
                transform="rotate(-25 %g %g)" % (cx - r * 0.35, cy - r * 0.38)),
        polyline([(cx + r * 0.15, cy - r * 0.62), (cx + r * 0.05, cy - r * 0.3), (cx + r * 0.28, cy - r * 0.08),
                  (cx + r * 0.18, cy + r * 0.18)], stroke=darken(dark, 0.3), sw=max(2, r * 0.07)),
        polyline([(cx - r * 0.55, cy + r * 0.1), (cx - r * 0.3, cy + r * 0.2), (cx - r * 0.32, cy + r * 0.42)],
                 stroke=darken(dark, 0.3), sw=max(2, r * 0.06)),
        circle(cx + r * 0.45, cy + r * 0.05, r * 0.09, fill=dark, stroke=None, op=0.6),
    ]
    return out


def rock_cell():
    d = Doc(90, 90)
    body = tile(d, 4, 4, 82, "#3a3550", "#272338", "#554d6e", r=13)
    body += boulder(d, 45, 47, 38, seed=1)
    return d, body


def board_bg():
    w, h = 960, 1410
    d = Doc(w, h)
    body = [
        rect(6, 10, w - 12, h - 12, 44, fill="#000000", stroke=None, op=0.3),
        rect(4, 4, w - 8, h - 12, 44, fill=d.lin([(0, "#c98a4b"), (0.5, "#a66a34"), (1, "#7c4a22")]),
             stroke=OUT, sw=6),
        rect(14, 14, w - 28, h - 32, 36, stroke="#e6b577", sw=4, op=0.8),
        rect(26, 26, w - 52, h - 56, 24, fill=d.lin([(0, "#1d2140"), (1, "#141730")]), stroke=OUT, sw=5),
        rect(30, 30, w - 60, h - 64, 21, stroke="#3b4477", sw=2.5),
    ]
    # The empty cells once more under the cells themselves: a cell drawn away from its place for a
    # moment (rows falling into place) shows an empty slot where it stands, not a hole.
    slot = d.lin([(0, "#333b66"), (1, "#232846")])
    for row in range(15):
        for col in range(10):
            body += empty_slot(30 + 90 * col, 30 + 90 * row, slot)
    # rivets on the wooden frame
    for x in (16, w - 16):
        for y in range(80, h - 60, 210):
            body.append(circle(x, y, 5, fill="#f3d08f", stroke=OUT, sw=2))
    for y in (14, h - 22):
        for x in range(100, w - 60, 190):
            body.append(circle(x, y + 1, 5, fill="#f3d08f", stroke=OUT, sw=2))
    # gold corner guards
    for (cx, cy, sx, sy) in ((4, 4, 1, 1), (w - 4, 4, -1, 1), (4, h - 8, 1, -1), (w - 4, h - 8, -1, -1)):
        body.append(path("M%g,%g L%g,%g Q%g,%g %g,%g L%g,%g Q%g,%g %g,%g Z" % (
            cx + sx * 2, cy + sy * 90, cx + sx * 2, cy + sy * 40, cx + sx * 2, cy + sy * 2, cx + sx * 40, cy + sy * 2,
            cx + sx * 90, cy + sy * 2, cx + sx * 30, cy + sy * 30, cx + sx * 2, cy + sy * 90),
            fill=d.lin([(0, "#ffe27a"), (1, "#e0a12a")]), stroke=OUT, sw=4))
        body.append(circle(cx + sx * 24, cy + sy * 24, 7, fill="#ff5a6e", stroke=OUT, sw=2.5))
    return d, body


# ----------------------------------------------------------------------------
# Knights: four soldier looks, as board tiles and as running sprites

KNIGHTS = {
    1: dict(tile=("#f2fbe9", "#cdeec0"), tabard="#6cc24a", trim="#3f8f2e", metal="#e8e2d2"),
    2: dict(tile=("#eef3fb", "#c9d6ea"), tabard="#6a8fd0", trim="#3b5a9a", metal="#e4ebf4"),
    3: dict(tile=("#eaf7ff", "#bfe4fb"), tabard="#45b6ff", trim="#1f79c7", metal="#f4f8fc"),
    4: dict(tile=("#fffaea", "#fbe7b3"), tabard="#fff3c4", trim="#e2a729", metal="#fff6d8"),
}

SKIN = "#ffdcbc"
SKIN_SH = "#f2b98f"


def steel_grad(d, base):
    return d.lin([(0, "#ffffff"), (0.45, base), (1, mix(base, "#8c98ad", 0.55))], 0, 0, 1, 1)


def knight_face(d, lvl, cx, cy, s, side=False):
    """Head of soldier `lvl` centred at (cx, cy); s = head radius. side: 3/4 view looking left."""
    k = KNIGHTS[lvl]
    sw = max(2.0, s * 0.11)
    lk = -s * 0.18 if side else 0.0     # eyes drift left when facing left
    out = []

    def eyes(y, dark=OUT, gap=0.36):
        e = []
        for sx in (-1, 1):
            ex = cx + lk + sx * s * gap
            e.append(ellipse(ex, y, s * 0.11, s * 0.15, fill=dark, stroke=None))
            e.append(circle(ex - s * 0.03, y - s * 0.05, s * 0.04, fill="#ffffff", stroke=None))
        return e

    def smile(y):
        return path("M%g,%g Q%g,%g %g,%g" % (cx + lk - s * 0.18, y, cx + lk, y + s * 0.16, cx + lk + s * 0.18, y),
                    stroke=OUT, sw=sw * 0.8)

    def cheeks(y):
        return [ellipse(cx + lk + sx * s * 0.55, y, s * 0.13, s * 0.08, fill="#ff9a9a", stroke=None, op=0.6)
                for sx in (-1, 1)]

    if lvl == 1:
        # trainee: leather cap with a green feather, plain face
        out.append(path("M%g,%g Q%g,%g %g,%g" % (cx + s * 0.6, cy - s * 0.75, cx + s * 1.35, cy - s * 1.35,
                                              cx + s * 1.1, cy - s * 0.45), fill="#b9f08f", stroke=OUT, sw=sw))
        out.append(circle(cx, cy + s * 0.08, s * 0.92, fill=d.rad([(0, "#fff0df"), (1, SKIN)], 0.4, 0.35, 0.7),
                          stroke=OUT, sw=sw))
        out.append(path("M%g,%g Q%g,%g %g,%g Q%g,%g %g,%g Z" % (cx - s * 1.02, cy - s * 0.05, cx - s * 0.95,
                                                              cy - s * 1.15, cx, cy - s * 1.12, cx + s * 0.95,
                                                              cy - s * 1.15, cx + s * 1.02, cy - s * 0.05),
                        fill=d.lin([(0, "#f1cf9f"), (1, "#d6a366")]), stroke=OUT, sw=sw))
        out.append(rect(cx - s * 1.08, cy - s * 0.2, s * 2.16, s * 0.3, s * 0.14, fill="#c88c4c", stroke=OUT,
                        sw=sw * 0.8))
        out += eyes(cy + s * 0.3)
        out += cheeks(cy + s * 0.58)
        out.append(smile(cy + s * 0.62))
    elif lvl == 2:
        # iron guard: closed great helm with a T visor
        out.append(path("M%g,%g Q%g,%g %g,%g" % (cx - s * 0.2, cy - s * 1.0, cx + s * 0.3, cy - s * 1.55,
                                              cx + s * 0.9, cy - s * 1.25), stroke=OUT, sw=sw * 3.2))
        out.append(path("M%g,%g Q%g,%g %g,%g" % (cx - s * 0.2, cy - s * 1.0, cx + s * 0.3, cy - s * 1.55,
                                              cx + s * 0.9, cy - s * 1.25), stroke="#ff6b6b", sw=sw * 1.6))
        out.append(path("M%g,%g Q%g,%g %g,%g Q%g,%g %g,%g V%g Q%g,%g %g,%g Q%g,%g %g,%g Z" % (
            cx - s * 1.0, cy + s * 0.1, cx - s * 1.0, cy - s * 1.15, cx, cy - s * 1.15, cx + s * 1.0, cy - s * 1.15,
            cx + s * 1.0, cy + s * 0.1, cy + s * 0.75, cx + s * 1.0, cy + s * 1.1, cx, cy + s * 1.1, cx - s * 1.0,
            cy + s * 1.1, cx - s * 1.0, cy + s * 0.75), fill=steel_grad(d, k["metal"]), stroke=OUT, sw=sw))
        out.append(line(cx, cy - s * 1.1, cx, cy - s * 0.2, stroke="#9aa6bb", sw=sw))
        vx = cx + lk
        out.append(rect(vx - s * 0.78, cy - s * 0.12, s * 1.56, s * 0.36, s * 0.12, fill="#3a3f5c", stroke=OUT,
                        sw=sw * 0.8))
        out.append(rect(vx - s * 0.14, cy + s * 0.1, s * 0.28, s * 0.62, s * 0.1, fill="#3a3f5c", stroke=OUT,
                        sw=sw * 0.8))
        for sx in (-1, 1):
            out.append(circle(vx + sx * s * 0.42, cy + s * 0.06, s * 0.09, fill="#bff6ff", stroke=None))
            out.append(circle(cx + sx * s * 0.72, cy + s * 0.62, s * 0.08, fill="#9aa6bb", stroke=OUT, sw=sw * 0.5))
    elif lvl == 3:
        # silver-wing knight: open helm with white wings and a blue gem
        for sx in (-1, 1):
            wx = cx + sx * s * 0.95
            wing = [(wx, cy - s * 0.1), (wx + sx * s * 0.7, cy - s * 1.25), (wx + sx * s * 0.62, cy - s * 0.75),
                    (wx + sx * s * 0.9, cy - s * 0.7), (wx + sx * s * 0.55, cy - s * 0.25), (wx + sx * s * 0.7, cy - s * 0.15)]
            out.append(poly(wing, fill="#ffffff", stroke=OUT, sw=sw * 0.9))
            out.append(line(wx + sx * s * 0.12, cy - s * 0.3, wx + sx * s * 0.55, cy - s * 0.95, stroke="#b8d8f0",
                            sw=sw * 0.6))
        out.append(circle(cx, cy, s * 1.0, fill=steel_grad(d, k["metal"]), stroke=OUT, sw=sw))
        out.append(path("M%g,%g Q%g,%g %g,%g Q%g,%g %g,%g Q%g,%g %g,%g Z" % (
            cx - s * 0.62, cy + s * 0.75, cx - s * 0.75, cy - s * 0.35, cx, cy - s * 0.42, cx + s * 0.75,
            cy - s * 0.35, cx + s * 0.62, cy + s * 0.75, cx, cy + s * 1.05, cx - s * 0.62, cy + s * 0.75),
            fill=SKIN, stroke=OUT, sw=sw * 0.8))
        out.append(poly([(cx, cy - s * 1.0), (cx + s * 0.18, cy - s * 0.72), (cx, cy - s * 0.45),
                         (cx - s * 0.18, cy - s * 0.72)], fill="#3fa4ff", stroke=OUT, sw=sw * 0.7))
        out += eyes(cy + s * 0.12, gap=0.3)
        out += [ellipse(cx + lk + sx * s * 0.45, cy + s * 0.45, s * 0.1, s * 0.06, fill="#ff9a9a", stroke=None,
                        op=0.6) for sx in (-1, 1)]
        out.append(smile(cy + s * 0.5))
    else:
        # holy hero: white-gold helm with a crown crest, red plume and halo
        out.append(circle(cx, cy - s * 0.15, s * 1.28, stroke="#fff3a0", sw=sw * 1.6, op=0.9))
        out.append(path("M%g,%g Q%g,%g %g,%g Q%g,%g %g,%g" % (cx + s * 0.1, cy - s * 1.05, cx + s * 0.9, cy - s * 1.75,
                                                           cx + s * 1.35, cy - s * 0.85, cx + s * 0.9, cy - s * 1.2,
                                                           cx + s * 0.1, cy - s * 1.05),
                        fill="#ff5b5b", stroke=OUT, sw=sw * 0.9))
        out.append(circle(cx, cy, s * 1.0, fill=d.lin([(0, "#ffffff"), (0.5, "#fff3c4"), (1, "#f4cd6b")], 0, 0, 1, 1),
                          stroke=OUT, sw=sw))
        crown = [(cx - s * 0.7, cy - s * 0.62), (cx - s * 0.62, cy - s * 1.2), (cx - s * 0.3, cy - s * 0.85),
                 (cx, cy - s * 1.38), (cx + s * 0.3, cy - s * 0.85), (cx + s * 0.62, cy - s * 1.2),
                 (cx + s * 0.7, cy - s * 0.62)]
        out.append(poly(crown, fill=d.lin([(0, "#fff6b8"), (1, "#f2b72e")]), stroke=OUT, sw=sw * 0.9))
        out.append(circle(cx, cy - s * 0.86, s * 0.13, fill="#ff4f6d", stroke=OUT, sw=sw * 0.5))
        out.append(path("M%g,%g Q%g,%g %g,%g Q%g,%g %g,%g Q%g,%g %g,%g Z" % (
            cx - s * 0.62, cy + s * 0.72, cx - s * 0.72, cy - s * 0.3, cx, cy - s * 0.36, cx + s * 0.72, cy - s * 0.3,
            cx + s * 0.62, cy + s * 0.72, cx, cy + s * 1.02, cx - s * 0.62, cy + s * 0.72), fill=SKIN, stroke=OUT,
            sw=sw * 0.8))
        out += eyes(cy + s * 0.16, gap=0.3)
        out += [ellipse(cx + lk + sx * s * 0.45, cy + s * 0.48, s * 0.1, s * 0.06, fill="#ff9a9a", stroke=None,
                        op=0.6) for sx in (-1, 1)]
        out.append(smile(cy + s * 0.52))
    return out


def knight_icon(lvl):
    d = Doc(90, 90)
    k = KNIGHTS[lvl]
    body = [rect(3, 3, 84, 84, 16, fill=d.lin([(0, k["tile"][0]), (1, k["tile"][1])]), stroke=OUT, sw=3.5),
            path("M10,22 Q10,10 22,10 H68", stroke="#ffffff", sw=3, op=0.8)]
    body += knight_face(d, lvl, 45, 50 if lvl != 4 else 52, 24 if lvl != 3 else 23)
    return d, body


def limb(pts, col, w):
    return [polyline(pts, stroke=OUT, sw=w + 3), polyline(pts, stroke=col, sw=w)]


def knight_run(lvl, frame):
    """60x60 running soldier, facing left. Four frames: contact, pass, contact, pass."""
    d = Doc(60, 60)
    k = KNIGHTS[lvl]
    bob = (0, -2.5, 0, -2.5)[frame]
    # leg angles (degrees from straight down, positive = forward/left)
    legs = ((44, -40), (12, -18), (-40, 44), (-18, 12))[frame]
    arms = ((-30, 35), (0, 10), (30, -25), (10, 0))[frame]
    hip = (31, 40 + bob)
    body = [ellipse(31, 57, 14, 2.5, fill="#000000", stroke=None, op=0.25)]
    boot = darken(k["trim"], 0.25)

    def leg(a, near):
        ax = math.radians(a)
        kx, ky = hip[0] - 7 * math.sin(ax), hip[1] + 7 * math.cos(ax)
        bend = math.radians(a * 0.35 if a > 0 else a - 40)
        fx, fy = kx - 8 * math.sin(bend), ky + 8 * math.cos(bend)
        fy = min(fy, 55.5)
        col = "#6f6257" if not near else "#a8927c"
        return limb([hip, (kx, ky), (fx, fy)], col, 4.5) + [ellipse(fx - 1.5, fy, 3.6, 2.4, fill=boot, stroke=OUT, sw=1.6)]

    body += leg(legs[1], False)
    # back arm
    sh = (32, 30 + bob)

    def arm(a, col):
        ax = math.radians(a)
        ex, ey = sh[0] - 9 * math.sin(ax), sh[1] + 9 * math.cos(ax)
        return limb([sh, (ex, ey)], col, 4), (ex, ey)
    ab, _ = arm(arms[1], darken(k["tabard"], 0.15))
    body += ab
    # torso: tabard over mail
    body.append(path("M%g,%g Q%g,%g %g,%g L%g,%g Q%g,%g %g,%g Z" % (24, 28 + bob, 31, 24 + bob, 38, 28 + bob,
                                                                40, 42 + bob, 31, 45 + bob, 22, 42 + bob),
                     fill=d.lin([(0, lighten(k["tabard"], 0.2)), (1, k["tabard"])]), stroke=OUT, sw=2.2))
    body.append(line(31, 27 + bob, 31, 43 + bob, stroke=k["trim"], sw=2))
    body.append(rect(22.5, 37 + bob, 17, 3.5, 1.5, fill="#7a4b2a", stroke=OUT, sw=1.4))
    body += leg(legs[0], True)
    # front arm with sword pointing forward
    af, hand = arm(arms[0], k["tabard"])
    sa = -70 + arms[0] * 0.5
    tip = pol(hand[0], hand[1], 17, 180 + sa * -0.3 - 10)
    body.append(polyline([hand, tip], stroke=OUT, sw=5))
    body.append(polyline([hand, tip], stroke="#eef3fa", sw=2.6))
    gx, gy = pol(hand[0], hand[1], 2.5, 180 + sa * -0.3 - 10)
    body.append(line(gx - 2, gy - 4, gx + 2, gy + 4, stroke=OUT, sw=3.2))
    body.append(line(gx - 2, gy - 4, gx + 2, gy + 4, stroke="#f2c14e", sw=1.6))
    body += af
    body.append(circle(hand[0], hand[1], 2.6, fill=SKIN, stroke=OUT, sw=1.5))
    body += knight_face(d, lvl, 29, 17 + bob, 10.5, side=True)
    return d, body


# ----------------------------------------------------------------------------
# Piece previews

SHAPES = {
    "T": (".X.", "XXX", "..."),
    "I": ("....", "XXXX", "....", "...."),
    "O": ("XX", "XX"),
    "Z": ("...", "XX.", ".XX"),
    "L": ("X.", "X.", "XX"),
    "Z_Mirror": ("...", ".XX", "XX."),
    "L_Mirror": (".X", ".X", "XX"),
}
SHAPE_COLOURS = {
    "T": "#b76cff", "I": "#35d6f2", "O": "#ffd23f", "Z": "#ff5d5d", "L": "#ff9e2c",
    "Z_Mirror": "#5fd35b", "L_Mirror": "#4f86ff",
}


def gem_cell(d, x, y, s, col):
    return [
        rect(x, y, s, s, s * 0.22, fill=d.lin([(0, lighten(col, 0.35)), (0.5, col), (1, darken(col, 0.25))], 0, 0, 1, 1),
             stroke=OUT, sw=3.5),
        rect(x + s * 0.2, y + s * 0.2, s * 0.6, s * 0.6, s * 0.12, fill=lighten(col, 0.2), stroke=None, op=0.7),
        path("M%g,%g Q%g,%g %g,%g" % (x + s * 0.16, y + s * 0.55, x + s * 0.16, y + s * 0.16, x + s * 0.55, y + s * 0.16),
             stroke="#ffffff", sw=3.2, op=0.85),
    ]


def block_icon(name):
    d = Doc(200, 200)
    rows = [r for r in SHAPES[name] if "X" in r]
    cols = [j for j in range(len(rows[0])) if any(r[j] == "X" for r in rows)]
    s = 44
    w, h = len(cols) * s, len(rows) * s
    x0, y0 = (200 - w) / 2, (200 - h) / 2
    body = []
    for i, r in enumerate(rows):
        for jj, j in enumerate(cols):
            if r[j] == "X":
                body += gem_cell(d, x0 + jj * s + 1, y0 + i * s + 1, s - 2, SHAPE_COLOURS[name])
    return d, body


# ----------------------------------------------------------------------------
# Props

def badge(d, cx, cy, r, light, dark):
    return [
        circle(cx, cy + 4, r, fill="#000000", stroke=None, op=0.25),
        circle(cx, cy, r, fill=d.rad([(0, lighten(light, 0.3)), (0.6, light), (1, dark)], 0.4, 0.32, 0.75),
               stroke=OUT, sw=5),
        circle(cx, cy, r - 8, stroke="#ffffff", sw=3, op=0.35),
        path("M%g,%g A%g,%g 0 0 1 %g,%g" % (cx - r * 0.62, cy - r * 0.35, r * 0.72, r * 0.72, cx + r * 0.2,
                                            cy - r * 0.7), stroke="#ffffff", sw=6, op=0.55),
    ]


def prop_bomb():
    d = Doc(160, 160)
    body = badge(d, 80, 80, 72, "#ff8a5c", "#c7303a")
    body += [
        path("M98,50 Q112,30 126,38", stroke=OUT, sw=8),
        path("M98,50 Q112,30 126,38", stroke="#e8c48a", sw=4),
        circle(74, 94, 40, fill=d.rad([(0, "#6b6390"), (0.55, "#2f2946"), (1, "#15111f")], 0.35, 0.3, 0.75),
               stroke=OUT, sw=5),
        rect(84, 45, 22, 18, 4, fill="#8a86a8", stroke=OUT, sw=4, transform="rotate(40 95 54)"),
        ellipse(58, 78, 12, 7, fill="#ffffff", stroke=None, op=0.5, transform="rotate(-35 58 78)"),
        poly(star_pts(128, 36, 8, 20, 8), fill="#ffd23f", stroke=OUT, sw=3),
        poly(star_pts(128, 36, 8, 10, 4, -70), fill="#ffffff", stroke=None),
    ]
    return d, body


def prop_freeze():
    d = Doc(160, 160)
    body = badge(d, 80, 80, 72, "#9ee9ff", "#2f7fd6")
    ice = lambda: d.lin([(0, "#ffffff"), (0.5, "#c8f4ff"), (1, "#6fd0f5")], 0, 0, 1, 1)
    # three prism crystals
    def crystal(cx, by, w, h, a):
        pts = [(cx, by - h), (cx + w / 2, by - h + w * 0.6), (cx + w / 2, by - w * 0.25), (cx, by),
               (cx - w / 2, by - w * 0.25), (cx - w / 2, by - h + w * 0.6)]
        return g([poly(pts, fill=ice(), stroke=OUT, sw=4),
                  poly([(cx, by - h), (cx + w / 2, by - h + w * 0.6), (cx + w / 2, by - w * 0.25), (cx, by)],
                       fill="#5cc3f0", stroke=None, op=0.45),
                  line(cx, by - h + 6, cx, by - 6, stroke="#ffffff", sw=2.5, op=0.8)],
                 transform="rotate(%g %g %g)" % (a, cx, by))
    body += [crystal(52, 124, 26, 58, -28), crystal(108, 124, 26, 58, 28), crystal(80, 128, 36, 92, 0)]
    body += [sparkle(118, 48, 11), sparkle(40, 60, 7)]
    return d, body


def prop_slow():
    d = Doc(160, 160)
    body = badge(d, 80, 80, 72, "#b8f08a", "#3f9a45")
    glass = "#eafcff"
    sand = "#ffcf4a"
    body += [
        path("M54,40 H106 Q106,70 84,80 Q106,90 106,120 H54 Q54,90 76,80 Q54,70 54,40 Z", fill=glass, stroke=OUT,
             sw=4, op=0.95),
        path("M62,56 H98 Q94,70 80,76 Q66,70 62,56 Z", fill=sand, stroke=None),
        path("M60,116 Q80,96 100,116 Z", fill=sand, stroke=OUT, sw=2.5),
        line(80, 80, 80, 108, stroke=sand, sw=3),
        path("M60,46 Q60,66 74,74", stroke="#ffffff", sw=3.5, op=0.9),
        rect(44, 30, 72, 13, 6, fill=d.lin([(0, "#d99a5b"), (1, "#9a5b2a")]), stroke=OUT, sw=4),
        rect(44, 117, 72, 13, 6, fill=d.lin([(0, "#d99a5b"), (1, "#9a5b2a")]), stroke=OUT, sw=4),
        line(49, 43, 49, 117, stroke=OUT, sw=6), line(111, 43, 111, 117, stroke=OUT, sw=6),
        line(49, 43, 49, 117, stroke="#c98a4b", sw=2.5), line(111, 43, 111, 117, stroke="#c98a4b", sw=2.5),
    ]
    return d, body


def prop_hammer():
    d = Doc(160, 160)
    body = badge(d, 80, 80, 72, "#ffd36b", "#e0822a")
    hm = [
        rect(73, 60, 14, 78, 6, fill=d.lin([(0, "#e3a56a"), (1, "#a6622f")], 0, 0, 1, 0), stroke=OUT, sw=4),
        rect(73, 118, 14, 18, 5, fill="#7b4a2a", stroke=OUT, sw=3),
        rect(40, 32, 80, 38, 9, fill=d.lin([(0, "#ffffff"), (0.4, "#c9d3e2"), (1, "#7f8aa3")]), stroke=OUT, sw=4.5),
        rect(34, 36, 14, 30, 5, fill="#9aa6bb", stroke=OUT, sw=4),
        rect(112, 36, 14, 30, 5, fill="#9aa6bb", stroke=OUT, sw=4),
        path("M52,40 H106", stroke="#ffffff", sw=4, op=0.8),
    ]
    body.append(g(hm, transform="rotate(-35 80 88)"))
    body += [sparkle(122, 112, 10, fill="#fff7c2"), sparkle(34, 110, 7, fill="#fff7c2")]
    return d, body


# ----------------------------------------------------------------------------
# Effects

def hit(i):
    d = Doc(80, 80)
    c = 40
    if i == 0:
        body = [poly(star_pts(c, c, 8, 20, 7, -90), fill="#fff27a", stroke="#ff9a2e", sw=2.5),
                poly(star_pts(c, c, 8, 11, 4, -90), fill="#ffffff", stroke=None),
                circle(c, c, 6, fill="#ffffff", stroke=None)]
    elif i == 1:
        body = [poly(star_pts(c, c, 10, 36, 13, -72), fill="#ffe14a", stroke="#ff8a1f", sw=3),
                poly(star_pts(c, c, 10, 24, 9, -90), fill="#fffbd0", stroke=None),
                circle(c, c, 9, fill="#ffffff", stroke=None)]
        for a in range(0, 360, 60):
            x, y = pol(c, c, 36, a + 15)
            body.append(sparkle(x, y, 5, fill="#ffffff"))
    else:
        body = [poly(star_pts(c, c, 10, 39, 26, -60), fill="#ffe14a", stroke="#ff9a2e", sw=2, op=0.35),
                circle(c, c, 27, stroke="#ffffff", sw=3, op=0.5)]
        for a in range(0, 360, 45):
            x1, y1 = pol(c, c, 28, a)
            x2, y2 = pol(c, c, 38, a)
            body.append(line(x1, y1, x2, y2, stroke="#fff6b0", sw=3, op=0.6))
    return d, body


def puff(cx, cy, r, fill, stroke=OUT, sw=3, op=None, seed=0, bumps=7):
    """Scalloped cloud puff: circular bumps round a centre."""
    pts = [pol(cx, cy, r * 0.78, seed * 23 + 360.0 * i / bumps) for i in range(bumps)]
    rb = r * 0.78 * math.sin(math.pi / bumps) * 1.25
    d = ["M%.2f,%.2f" % pts[0]]
    for i in range(bumps):
        x, y = pts[(i + 1) % bumps]
        d.append("A%.2f,%.2f 0 0 1 %.2f,%.2f" % (rb, rb, x, y))
    d.append("Z")
    return path(" ".join(d), fill=fill, stroke=stroke, sw=sw, op=op)


def jag(cx, cy, n, r1, r2, a0=0, seed=0):
    """Irregular star outline for bursts and explosions."""
    var = [1.0, 0.84, 0.95, 1.08, 0.9, 1.02, 0.87, 1.05, 0.93, 0.98, 1.1, 0.86]
    pts = []
    for i in range(n * 2):
        r = (r1 if i % 2 == 0 else r2) * var[(i + seed) % len(var)]
        pts.append(pol(cx, cy, r, a0 + 180.0 * i / n))
    return pts


def boom(i):
    d = Doc(100, 100)
    c = 50
    if i == 0:
        body = [poly(jag(c, c, 9, 30, 17, 10, 1), fill="#ff8a2a", stroke="#c7301e", sw=3),
                poly(jag(c, c, 9, 20, 12, 30, 4), fill="#ffe45a", stroke=None),
                circle(c, c, 9, fill="#ffffff", stroke=None)]
    elif i == 1:
        body = []
        for (a, r) in ((20, 9), (95, 8), (160, 10), (235, 8), (300, 9)):
            x, y = pol(c, c, 36, a)
            body.append(puff(x, y, r + 4, "#ff6a22", sw=3, seed=a % 7))
        body += [poly(jag(c, c, 12, 47, 31, 5, 2), fill=d.rad([(0, "#ffd24a"), (0.65, "#ff7a22"), (1, "#e0361e")]),
                      stroke=OUT, sw=3.5),
                 poly(jag(c, c, 10, 32, 21, 20, 5), fill=d.rad([(0, "#ffffff"), (0.45, "#fff3a0"), (1, "#ffc23a")]),
                      stroke=None),
                 circle(c, c, 11, fill="#ffffff", stroke=None)]
    else:
        body = [puff(32, 58, 20, "#8b7f8f", op=0.55, seed=1), puff(68, 60, 21, "#9b8f9f", op=0.55, seed=3),
                puff(50, 38, 22, "#a99dac", op=0.55, seed=5),
                circle(50, 54, 13, fill="#ff9a2e", stroke=None, op=0.4)]
        for (x, y) in ((18, 22), (84, 26), (12, 80), (88, 84), (50, 9), (30, 90)):
            body.append(circle(x, y, 3.5, fill="#ffb23a", stroke=None, op=0.75))
    return d, body


def fireball():
    d = Doc(60, 60)
    c = 30
    flame = "M30,4 Q38,14 40,18 Q48,12 46,4 Q56,16 52,32 A22,22 0 1 1 8,32 Q4,18 14,8 Q14,16 20,19 Q22,10 30,4 Z"
    body = [
        circle(c, 36, 27, fill=d.rad([(0, "#ffb347", 0.7), (1, "#ff5a1f", 0)]), stroke=None),
        path(flame, fill=d.lin([(0, "#ff3b1f"), (0.6, "#ff7a1f"), (1, "#ffb02e")]), stroke=OUT, sw=3),
        path("M30,16 Q36,22 37,26 Q43,22 42,18 Q48,28 45,36 A15,15 0 1 1 15,36 Q13,28 19,22 Q21,28 25,28 Q25,20 30,16 Z",
             fill=d.lin([(0, "#ffb02e"), (1, "#ffe66b")]), stroke=None),
        circle(c, 38, 8.5, fill=d.rad([(0, "#ffffff"), (1, "#fff3a0")]), stroke=None),
    ]
    return d, body


def stone():
    d = Doc(60, 60)
    body = [line(20, 2, 20, 12, stroke="#ffffff", sw=3, op=0.6), line(31, 0, 31, 8, stroke="#ffffff", sw=3, op=0.6),
            line(41, 3, 41, 12, stroke="#ffffff", sw=3, op=0.6)]
    body += boulder(d, 30, 34, 24, seed=3, light="#d9d2c6", mid="#a0958a", dark="#5e5550")
    return d, body


def spark():
    """A white four-pointed spark with a soft core; tinted per particle."""
    d = Doc(40, 40)
    return d, [circle(20, 20, 12, fill=d.rad([(0, "#ffffff", 0.9), (1, "#ffffff", 0)]), stroke=None),
               sparkle(20, 20, 19, fill="#ffffff")]


def chip():
    """A rock chip: a small angular shard of stone."""
    d = Doc(40, 40)
    return d, [poly([(8, 14), (22, 5), (35, 15), (31, 32), (14, 35)], fill=d.lin([(0, "#e4e7ee"), (1, "#6d7382")]),
                    stroke=OUT, sw=3),
               poly([(8, 14), (22, 5), (24, 18)], fill="#ffffff", stroke=None, op=0.45)]


def shard():
    """An ice shard: a pale splinter, white enough to tint."""
    d = Doc(40, 40)
    return d, [poly([(20, 2), (29, 16), (22, 38), (12, 20)], fill=d.lin([(0, "#ffffff"), (1, "#bfeeff")]),
                    stroke="#5cc3f0", sw=2.5),
               line(20, 6, 19, 30, stroke="#ffffff", sw=2, op=0.9)]


def ice():
    """The freeze on a boss: a block of clear ice with facets, mostly see-through."""
    d = Doc(220, 220)
    body = [path(smooth([(40, 200), (22, 120), (48, 44), (110, 14), (176, 40), (200, 118), (182, 200)]),
                 fill=d.lin([(0, "#ffffff", 0.55), (0.5, "#bdefff", 0.3), (1, "#5cc3f0", 0.45)], 0, 0, 1, 1),
                 stroke="#e8fbff", sw=6),
            polyline([(48, 44), (96, 92), (110, 14)], stroke="#ffffff", sw=3, op=0.7),
            polyline([(96, 92), (176, 40)], stroke="#ffffff", sw=3, op=0.6),
            polyline([(96, 92), (40, 200)], stroke="#9fe3ff", sw=3, op=0.6),
            polyline([(96, 92), (150, 200)], stroke="#9fe3ff", sw=3, op=0.5),
            ellipse(74, 62, 22, 10, fill="#ffffff", stroke=None, op=0.6, transform="rotate(-40 74 62)"),
            sparkle(168, 70, 12), sparkle(60, 150, 8)]
    return d, body


def warn_cell():
    """The cell a coming blow will strike: a red frame with a glowing inside."""
    d = Doc(90, 90)
    return d, [rect(5, 5, 80, 80, 13, fill=d.rad([(0, "#ff3b3b", 0.05), (1, "#ff3b3b", 0.45)]), stroke=None),
               rect(5, 5, 80, 80, 13, stroke="#ff4a3a", sw=8, op=0.55),
               rect(5, 5, 80, 80, 13, stroke="#ffd0c8", sw=3)]

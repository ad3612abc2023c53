"""Interface sprites, in canvas units (the canvas is 1125 x 2436)."""

import math
from svgkit import (Doc, OUT, path, circle, ellipse, rect, poly, polyline, line, g, star_pts, smooth, sparkle,
                    lighten, darken, mix, pol, rrect_path)
from pieces import gem_cell, SHAPE_COLOURS, boulder
import scene


def panel(dark):
    w, h = 900, 1100
    d = Doc(w, h)
    if not dark:
        body = [
            rect(8, 16, w - 16, h - 22, 60, fill="#000000", stroke=None, op=0.25),
            rect(6, 6, w - 12, h - 16, 60, fill=d.lin([(0, "#ffe28a"), (0.5, "#f0b23c"), (1, "#c9782a")]), stroke=OUT,
                 sw=7),
            rect(28, 28, w - 56, h - 60, 42, fill=d.lin([(0, "#fffaf0"), (1, "#f4e2bd")]), stroke="#b9793a", sw=5),
            rect(40, 40, w - 80, h - 84, 32, stroke="#e9cf9c", sw=3),
            path("M40,60 Q40,16 90,16 H%g" % (w - 90), stroke="#fff6cf", sw=5, op=0.8),
        ]
        for (x, y) in ((30, 30), (w - 30, 30), (30, h - 38), (w - 30, h - 38)):
            body += [circle(x, y, 14, fill=d.rad([(0, "#fff6b8"), (1, "#e0962a")]), stroke=OUT, sw=4),
                     circle(x, y, 5, fill="#ff5a6e", stroke=None)]
    else:
        body = [
            rect(8, 16, w - 16, h - 22, 60, fill="#000000", stroke=None, op=0.3),
            rect(6, 6, w - 12, h - 16, 60, fill=d.lin([(0, "#34407e"), (1, "#1a1f45")]), stroke=OUT, sw=7, op=0.96),
            rect(20, 20, w - 40, h - 44, 48, stroke="#7d93ff", sw=4, op=0.65),
            path("M30,80 Q30,28 86,28 H%g" % (w - 86), stroke="#a9b8ff", sw=5, op=0.5),
        ]
        for (x, y) in ((36, 36), (w - 36, 36), (36, h - 46), (w - 36, h - 46)):
            body.append(sparkle(x, y, 13, fill="#bfcaff"))
    return d, body


def button(kind):
    w, h = 360, 120
    d = Doc(w, h)
    light, mid, dark = {
        "gold": ("#ffe98a", "#ffc233", "#d9791c"),
        "green": ("#c4f78a", "#6ed64a", "#2f9a3a"),
        "red": ("#ffb0a0", "#ff6a5a", "#c8302f"),
    }[kind]
    body = [
        rect(4, 10, w - 8, h - 12, 48, fill=darken(dark, 0.25), stroke=OUT, sw=5),
        rect(4, 4, w - 8, h - 16, 48, fill=d.lin([(0, light), (0.55, mid), (1, dark)]), stroke=OUT, sw=5),
        path("M30,24 Q30,14 46,14 H%g Q%g,14 %g,24" % (w - 46, w - 30, w - 30), stroke="#ffffff", sw=7, op=0.6),
        rect(18, 64, w - 36, 24, 12, fill=dark, stroke=None, op=0.18),
    ]
    return d, body


def bar(kind):
    w, h = 600, 40
    d = Doc(w, h)
    if kind == "bg":
        return d, [rect(2, 2, w - 4, h - 4, 18, fill="#3a2f55", stroke=OUT, sw=4),
                   rect(6, 6, w - 12, h - 12, 14, fill="#171226", stroke=None),
                   rect(10, h - 12, w - 20, 4, 2, fill="#ffffff", stroke=None, op=0.08)]
    if kind == "glow":
        # laid over a bar's fill and faded in and out: the fill lights up
        return d, [rect(4, 4, w - 8, h - 8, 15, fill=d.lin([(0, "#ffffff"), (1, "#e8e0ff")]), stroke=None)]
    top, bot = {"hp": ("#ff8a7a", "#d8243a"), "power": ("#8fc0ff", "#7446ff"),
                "ghost": ("#fff6d8", "#ffc27a")}[kind]
    return d, [rect(4, 4, w - 8, h - 8, 15, fill=d.lin([(0, top), (1, bot)]), stroke=None),
               rect(12, 8, w - 24, 8, 4, fill="#ffffff", stroke=None, op=0.45),
               rect(4, h - 12, w - 8, 8, 4, fill=darken(bot, 0.2), stroke=None, op=0.5)]


def power_marker():
    d = Doc(50, 60)
    bolt = [(28, 8), (14, 30), (24, 30), (20, 46), (36, 22), (26, 22), (30, 8)]
    return d, [poly([(17, 42), (33, 42), (25, 57)], fill="#7446ff", stroke=OUT, sw=3),
               circle(25, 25, 21, fill=d.rad([(0, "#c9b2ff"), (0.6, "#8a5cff"), (1, "#4a23b0")], 0.4, 0.35, 0.7),
                    stroke=OUT, sw=3.5),
               poly(bolt, fill="#ffe14a", stroke=OUT, sw=2.5)]


def ad_badge():
    d = Doc(60, 50)
    return d, [rect(3, 5, 54, 42, 12, fill="#8a1f22", stroke=OUT, sw=3),
               rect(3, 3, 54, 40, 12, fill=d.lin([(0, "#ffb08a"), (1, "#ff4f3a")]), stroke=OUT, sw=3),
               poly([(23, 13), (41, 23), (23, 33)], fill="#ffffff", stroke=OUT, sw=2.5),
               path("M10,12 Q10,8 16,8 H40", stroke="#ffffff", sw=2.5, op=0.6)]


def round_button(size, light, dark, glyph):
    d = Doc(size, size)
    c = size / 2
    r = c - 6
    body = [
        circle(c, c + 5, r, fill="#000000", stroke=None, op=0.3),
        circle(c, c + 3, r, fill=darken(dark, 0.3), stroke=OUT, sw=5),
        circle(c, c, r, fill=d.rad([(0, lighten(light, 0.3)), (0.6, light), (1, dark)], 0.45, 0.35, 0.75), stroke=OUT,
               sw=5),
        circle(c, c, r - size * 0.06, stroke="#ffffff", sw=max(2.5, size * 0.015), op=0.35),
        path("M%g,%g A%g,%g 0 0 1 %g,%g" % (c - r * 0.66, c - r * 0.3, r * 0.74, r * 0.74, c + r * 0.2, c - r * 0.72),
             stroke="#ffffff", sw=size * 0.04, op=0.5),
    ]
    body += glyph(d, c, size)
    return d, body


def outlined(shape_pts, s, fill="#ffffff"):
    return [poly(shape_pts, fill=fill, stroke=OUT, sw=s * 0.035)]


def arrow_pts(c, s, direction):
    k = s / 200.0
    pts = [(-52, 0), (-4, -46), (-4, -20), (50, -20), (50, 20), (-4, 20), (-4, 46)]
    a = {"left": 0, "right": 180, "down": 270, "up": 90}[direction]
    ca, sa = math.cos(math.radians(a)), math.sin(math.radians(a))
    return [(c + k * (x * ca - y * sa), c + k * (x * sa + y * ca)) for x, y in pts]


def glyph_arrow(direction):
    def draw(d, c, s):
        return [poly(arrow_pts(c, s, direction), fill="#ffffff", stroke=OUT, sw=7)]
    return draw


def glyph_fast(d, c, s):
    out = []
    for dy in (-30, 8):
        pts = [(c - 40, c + dy - 12), (c, c + dy + 22), (c + 40, c + dy - 12), (c + 40, c + dy + 8), (c, c + dy + 42),
               (c - 40, c + dy + 8)]
        out.append(poly(pts, fill="#ffffff", stroke=OUT, sw=7))
    out.append(rect(c - 46, c + 56, 92, 14, 7, fill="#ffffff", stroke=OUT, sw=6))
    return out


def glyph_rotate(d, c, s):
    r = 42
    a0, a1 = 200, 470
    p0 = pol(c, c, r, a0)
    p1 = pol(c, c, r, a1)
    arc = "M%g,%g A%g,%g 0 1 1 %g,%g" % (p0[0], p0[1], r, r, p1[0], p1[1])
    tip = pol(c, c, r, a1 + 34)
    base_o = pol(c, c, r + 22, a1 - 4)
    base_i = pol(c, c, r - 22, a1 - 4)
    return [path(arc, stroke=OUT, sw=28, stroke_linecap="butt"),
            poly([base_o, tip, base_i], fill=OUT, stroke=OUT, sw=7),
            path(arc, stroke="#ffffff", sw=16, stroke_linecap="butt"),
            poly([base_o, tip, base_i], fill="#ffffff", stroke=None)]


def glyph_pause(d, c, s):
    return [rect(c - 26, c - 30, 18, 60, 7, fill="#ffffff", stroke=OUT, sw=5),
            rect(c + 8, c - 30, 18, 60, 7, fill="#ffffff", stroke=OUT, sw=5)]


def glyph_minus(d, c, s):
    return [rect(c - 30, c - 9, 60, 18, 7, fill="#ffffff", stroke=OUT, sw=5)]


def glyph_plus(d, c, s):
    # One outlined cross: the bars' outlines must not cut through the middle.
    a, b = 30, 9
    pts = [(c - b, c - a), (c + b, c - a), (c + b, c - b), (c + a, c - b), (c + a, c + b), (c + b, c + b),
           (c + b, c + a), (c - b, c + a), (c - b, c + b), (c - a, c + b), (c - a, c - b), (c - b, c - b)]
    return [poly(pts, fill="#ffffff", stroke=OUT, sw=5)]


def glyph_rank(d, c, s):
    gold = d.lin([(0, "#fff4a8"), (0.5, "#ffd23f"), (1, "#e0962a")])
    return [path("M%g,%g Q%g,%g %g,%g" % (c - 24, c - 24, c - 44, c - 22, c - 26, c), stroke=OUT, sw=10),
            path("M%g,%g Q%g,%g %g,%g" % (c + 24, c - 24, c + 44, c - 22, c + 26, c), stroke=OUT, sw=10),
            path("M%g,%g Q%g,%g %g,%g" % (c - 24, c - 24, c - 44, c - 22, c - 26, c), stroke="#ffd23f", sw=4),
            path("M%g,%g Q%g,%g %g,%g" % (c + 24, c - 24, c + 44, c - 22, c + 26, c), stroke="#ffd23f", sw=4),
            path("M%g,%g H%g Q%g,%g %g,%g H%g Q%g,%g %g,%g Z" % (c - 28, c - 32, c + 28, c + 28, c + 4, c + 6, c + 10,
                                                                c - 6, c - 28, c + 4, c - 28, c - 32),
                 fill=gold, stroke=OUT, sw=4.5),
            rect(c - 6, c + 8, 12, 14, 2, fill="#e0962a", stroke=OUT, sw=3.5),
            rect(c - 22, c + 20, 44, 12, 4, fill=gold, stroke=OUT, sw=4),
            poly(star_pts(c, c - 14, 5, 10, 4.5), fill="#ffffff", stroke=None)]


def glyph_atlas(d, c, s):
    return [path("M%g,%g Q%g,%g %g,%g V%g Q%g,%g %g,%g Z" % (c, c - 22, c - 18, c - 34, c - 40, c - 28, c + 26, c - 18,
                                                           c + 20, c, c + 32), fill="#ffffff", stroke=OUT, sw=4.5),
            path("M%g,%g Q%g,%g %g,%g V%g Q%g,%g %g,%g Z" % (c, c - 22, c + 18, c - 34, c + 40, c - 28, c + 26, c + 18,
                                                           c + 20, c, c + 32), fill="#f1ecdf", stroke=OUT, sw=4.5),
            path("M%g,%g Q%g,%g %g,%g M%g,%g Q%g,%g %g,%g" % (c - 32, c - 16, c - 18, c - 22, c - 8, c - 12, c - 32, c - 4,
                                                             c - 18, c - 10, c - 8, c), stroke="#9aa6bb", sw=3),
            circle(c + 20, c - 4, 10, fill="#6ee04a", stroke=OUT, sw=3),
            circle(c + 17, c - 6, 2.5, fill=OUT, stroke=None), circle(c + 24, c - 6, 2.5, fill=OUT, stroke=None),
            line(c, c - 22, c, c + 32, stroke=OUT, sw=4)]


def glyph_strengthen(d, c, s):
    blade = d.lin([(0, "#ffffff"), (1, "#9aa6bb")], 0, 0, 1, 0)
    sword = [path("M-6,-44 L0,-54 L6,-44 L6,10 L-6,10 Z", fill=blade, stroke=OUT, sw=4),
             rect(-18, 10, 36, 8, 3, fill="#ffd23f", stroke=OUT, sw=3.5),
             rect(-4, 18, 8, 16, 2, fill="#8a5a34", stroke=OUT, sw=3),
             circle(0, 36, 5, fill="#ffd23f", stroke=OUT, sw=3)]
    up = [(c + 22, c - 4), (c + 38, c + 14), (c + 29, c + 14), (c + 29, c + 34), (c + 15, c + 34), (c + 15, c + 14),
          (c + 6, c + 14)]
    return [g(sword, transform="translate(%g %g) rotate(-30)" % (c - 8, c + 2)),
            poly(up, fill="#7ee05a", stroke=OUT, sw=4)]


def crossed_swords(d, place, angle):
    """Two swords crossed at +-angle degrees, hilts down, their crossing point at `place` (a transform)."""
    blade = d.lin([(0, "#ffffff"), (0.5, "#d6deeb"), (1, "#8a96ad")], 0, 0, 1, 0)
    out = []
    for a in (-angle, angle):
        sw_ = [path("M-14,-236 L0,-262 L14,-236 L14,90 L-14,90 Z", fill=blade, stroke=OUT, sw=6),
               line(0, -236, 0, 84, stroke="#9aa6bb", sw=4),
               rect(-46, 90, 92, 18, 8, fill=d.lin([(0, "#fff4a8"), (1, "#e0962a")]), stroke=OUT, sw=5),
               rect(-9, 108, 18, 40, 4, fill="#7a4a2a", stroke=OUT, sw=4),
               circle(0, 152, 12, fill="#ffd23f", stroke=OUT, sw=4)]
        out.append(g(sw_, transform="%s rotate(%g)" % (place, a)))
    return out


def crown(d, transform=None):
    """The title's gold crown, 160 wide, its band at y 88..110 around x 450 (move it with `transform`)."""
    pts = [(380, 100), (370, 36), (410, 66), (450, 20), (490, 66), (530, 36), (520, 100)]
    out = [poly(pts, fill=d.lin([(0, "#fff4a8"), (0.5, "#ffd23f"), (1, "#e09a1c")]), stroke=OUT, sw=6),
           rect(372, 88, 156, 22, 8, fill="#f0b429", stroke=OUT, sw=5),
           circle(450, 98, 8, fill="#ff4f6d", stroke=OUT, sw=3),
           circle(412, 98, 6, fill="#4fc3ff", stroke=OUT, sw=2.5), circle(488, 98, 6, fill="#4fc3ff", stroke=OUT, sw=2.5),
           circle(370, 36, 7, fill="#fff4a8", stroke=OUT, sw=3), circle(450, 20, 8, fill="#fff4a8", stroke=OUT, sw=3),
           circle(530, 36, 7, fill="#fff4a8", stroke=OUT, sw=3)]
    return [g(out, transform=transform)] if transform else out


def title_logo():
    w, h = 900, 360
    d = Doc(w, h)
    body = []
    # crossed swords behind the plate
    body += crossed_swords(d, "translate(450 176)", 52)
    # tetromino blocks flying at the sides
    for (x, y, s, col, a) in ((60, 40, 46, SHAPE_COLOURS["T"], -14), (106, 40, 46, SHAPE_COLOURS["T"], -14),
                              (83, 86, 46, SHAPE_COLOURS["T"], -14), (780, 30, 46, SHAPE_COLOURS["L"], 12),
                              (780, 76, 46, SHAPE_COLOURS["L"], 12), (826, 76, 46, SHAPE_COLOURS["L"], 12),
                              (30, 292, 38, SHAPE_COLOURS["I"], 8), (68, 292, 38, SHAPE_COLOURS["I"], 8),
                              (810, 290, 40, SHAPE_COLOURS["Z"], -10), (850, 290, 40, SHAPE_COLOURS["Z"], -10)):
        body.append(g(gem_cell(d, x - s / 2, y - s / 2, s, col), transform="rotate(%g 450 180)" % (a * 0.2)))
    # ribbon tails
    for sx in (-1, 1):
        x0 = 450 + sx * 360
        body.append(poly([(x0, 150), (x0 + sx * 80, 160), (x0 + sx * 56, 212), (x0 + sx * 84, 262), (x0, 252)],
                         fill=d.lin([(0, "#e8383d"), (1, "#8a1424")]), stroke=OUT, sw=6))
        body.append(poly([(x0, 252), (x0 - sx * 24, 270), (x0 - sx * 24, 236)], fill="#6a0f1c", stroke=OUT, sw=5))
    # main plate
    body += [rect(70, 114, 760, 160, 48, fill="#000000", stroke=None, op=0.3),
             rect(66, 104, 768, 160, 48, fill=d.lin([(0, "#fff4a8"), (0.5, "#ffc233"), (1, "#d9791c")]), stroke=OUT,
                  sw=7),
             rect(84, 120, 732, 128, 36, fill=d.lin([(0, "#5a3fb0"), (0.6, "#34207a"), (1, "#24165a")]), stroke=OUT,
                  sw=5),
             path("M110,136 Q110,130 130,130 H770", stroke="#a88cff", sw=5, op=0.6)]
    # crown on top
    body += crown(d)
    # gems on the plate ends
    for x in (110, 790):
        body.append(poly([(x, 170), (x + 14, 184), (x, 198), (x - 14, 184)], fill="#4fe0ff", stroke=OUT, sw=4))
    body += [sparkle(240, 80, 14), sparkle(690, 300, 12), sparkle(160, 300, 9), sparkle(740, 70, 10)]
    return d, body


def star():
    d = Doc(100, 100)
    return d, [poly(star_pts(50, 54, 5, 46, 21), fill="#000000", stroke=None, op=0.2),
               poly(star_pts(50, 50, 5, 46, 21), fill=d.lin([(0, "#fff6a8"), (0.5, "#ffd23f"), (1, "#f09a1c")]),
                    stroke=OUT, sw=4.5),
               poly(star_pts(50, 52, 5, 28, 13), fill="#fff3a0", stroke=None, op=0.7),
               path("M36,32 L44,20", stroke="#ffffff", sw=4, op=0.8)]


def gold():
    d = Doc(80, 80)
    return d, [circle(40, 44, 34, fill="#b86a12", stroke=OUT, sw=4),
               circle(40, 40, 34, fill=d.rad([(0, "#fff6b8"), (0.6, "#ffcf3a"), (1, "#e0901c")], 0.4, 0.35, 0.7),
                    stroke=OUT, sw=4),
               circle(40, 40, 24, stroke="#c97a14", sw=3.5),
               poly(star_pts(40, 41, 5, 15, 7), fill="#f0a21c", stroke="#b86a12", sw=2.5),
               path("M22,28 A22,22 0 0 1 36,18", stroke="#ffffff", sw=4, op=0.8)]


def item_frame():
    d = Doc(240, 240)
    body = [rect(8, 14, 224, 220, 36, fill="#000000", stroke=None, op=0.25),
            rect(6, 6, 228, 224, 36, fill=d.lin([(0, "#ffe98a"), (0.5, "#f0b23c"), (1, "#c9782a")]), stroke=OUT, sw=6),
            rect(22, 22, 196, 192, 24, fill=d.lin([(0, "#3d4a8a"), (1, "#1d2350")]), stroke=OUT, sw=4),
            ellipse(120, 70, 80, 40, fill="#ffffff", stroke=None, op=0.06),
            path("M30,44 Q30,30 46,30 H194", stroke="#8fa2ff", sw=3, op=0.5)]
    for (x, y) in ((22, 22), (218, 22), (22, 214), (218, 214)):
        body.append(poly([(x, y - 11), (x + 11, y), (x, y + 11), (x - 11, y)], fill="#ff5a6e", stroke=OUT, sw=3))
    return d, body


def focus_frame(round_):
    """The frame a game controller's focus draws around a button: a bright outline with a soft glow,
    hollow so the button and its label show through. `round_` for the round buttons."""
    w, h = (220, 220) if round_ else (640, 200)
    d = Doc(w, h)
    r = h / 2 - 12 if round_ else 74

    def ring(inset, **kw):
        return rect(inset, inset, w - 2 * inset, h - 2 * inset, max(r - inset + 12, 8), fill=None, **kw)

    return d, [ring(18, stroke="#fff2a0", sw=34, op=0.45),
               ring(18, stroke=OUT, sw=20),
               ring(18, stroke="#ffffff", sw=12),
               ring(29, stroke="#ffcf3a", sw=5, op=0.9)]


def mask():
    d = Doc(8, 8)
    return d, [rect(0, 0, 8, 8, fill="#ffffff", stroke=None)]


def sprites():
    blue = ("#7fd0ff", "#2f6fd6")
    return [
        ("UI/panel", lambda: panel(False)),
        ("UI/panel_dark", lambda: panel(True)),
        ("UI/button", lambda: button("gold")),
        ("UI/button_green", lambda: button("green")),
        ("UI/button_red", lambda: button("red")),
        ("UI/bar_bg", lambda: bar("bg")),
        ("UI/bar_hp", lambda: bar("hp")),
        ("UI/bar_power", lambda: bar("power")),
        ("UI/bar_ghost", lambda: bar("ghost")),
        ("UI/bar_glow", lambda: bar("glow")),
        ("UI/power_marker", power_marker),
        ("UI/ad_badge", ad_badge),
        ("UI/btn_left", lambda: round_button(200, *blue, glyph_arrow("left"))),
        ("UI/btn_right", lambda: round_button(200, *blue, glyph_arrow("right"))),
        ("UI/btn_down", lambda: round_button(200, *blue, glyph_arrow("down"))),
        ("UI/btn_rotate", lambda: round_button(200, "#8ee87a", "#2f9a44", glyph_rotate)),
        ("UI/btn_fast", lambda: round_button(200, "#ffbf6a", "#e0552a", glyph_fast)),
        ("UI/btn_pause", lambda: round_button(130, "#8a9cff", "#3a3f9a", glyph_pause)),
        ("UI/btn_rank", lambda: round_button(130, "#8a9cff", "#3a3f9a", glyph_rank)),
        ("UI/btn_atlas", lambda: round_button(130, "#8a9cff", "#3a3f9a", glyph_atlas)),
        ("UI/btn_strengthen", lambda: round_button(130, "#8a9cff", "#3a3f9a", glyph_strengthen)),
        ("UI/title_logo", title_logo),
        ("UI/title_bg", scene.title_bg),
        ("UI/mask", mask),
        ("UI/star", star),
        ("UI/gold", gold),
        ("UI/item_frame", item_frame),
        ("UI/btn_minus", lambda: round_button(130, "#ffd86a", "#d9791c", glyph_minus)),
        ("UI/btn_plus", lambda: round_button(130, "#ffd86a", "#d9791c", glyph_plus)),
        ("UI/focus_frame", lambda: focus_frame(False)),
        ("UI/focus_ring", lambda: focus_frame(True)),
    ]

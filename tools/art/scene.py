"""Backdrops: the battle background and ground strip (world px) and the title backdrop (canvas units)."""

import math
from svgkit import (Doc, OUT, path, circle, ellipse, rect, poly, polyline, line, g, star_pts, smooth, sparkle,
                    lighten, darken, mix, pol)


def cloud(x, y, s, fill="#ffffff", shade="#cfe3f5", op=None):
    """Flat-bottomed cartoon cloud, no outline (it sits far away)."""
    bumps = [(-0.55, 0.05, 0.32), (-0.22, -0.18, 0.42), (0.18, -0.12, 0.38), (0.5, 0.04, 0.3), (0.0, 0.08, 0.36)]
    out = []
    for (bx, by, br) in bumps:
        out.append(circle(x + bx * s, y + by * s + s * 0.06, br * s, fill=shade, stroke=None, op=op))
    out.append(rect(x - 0.62 * s, y + 0.02 * s, 1.24 * s, 0.3 * s, 0.15 * s, fill=shade, stroke=None, op=op))
    for (bx, by, br) in bumps:
        out.append(circle(x + bx * s, y + by * s, br * s, fill=fill, stroke=None, op=op))
    out.append(rect(x - 0.62 * s, y - 0.02 * s, 1.24 * s, 0.26 * s, 0.13 * s, fill=fill, stroke=None, op=op))
    return out


def mountains(d, pts, base, fill, snow=None, stroke=None, sw=3):
    ring = [(pts[0][0], base)] + pts + [(pts[-1][0], base)]
    out = [poly(ring, fill=fill, stroke=stroke, sw=sw)]
    if snow:
        for i in range(1, len(pts) - 1):
            x, y = pts[i]
            if y < pts[i - 1][1] and y < pts[i + 1][1]:
                lx = x + (pts[i - 1][0] - x) * 0.25
                ly = y + (pts[i - 1][1] - y) * 0.25
                rx = x + (pts[i + 1][0] - x) * 0.25
                ry = y + (pts[i + 1][1] - y) * 0.25
                out.append(poly([(lx, ly), (x, y), (rx, ry), ((x + rx) / 2, ry - 6), (x, ly + 8), ((lx + x) / 2, ly - 4)],
                                fill=snow, stroke=None))
    return out


def hills(d, y, amp, w, fill, n=4, phase=0.0, bottom=None):
    bottom = bottom if bottom is not None else y + 400
    pts = []
    for i in range(n * 4 + 1):
        x = w * i / (n * 4)
        pts.append((x, y - amp * (0.5 + 0.5 * math.sin(phase + i * math.pi / 2.0 * 1.3))))
    top = smooth(pts, closed=False)
    return path(top + " L%g,%g L0,%g Z" % (w, bottom, bottom), fill=fill, stroke=None)


def tree(x, y, s, leaf="#4fb548", dark="#2f8a3a"):
    return [rect(x - s * 0.08, y - s * 0.35, s * 0.16, s * 0.4, s * 0.05, fill="#7a4a2a", stroke=OUT, sw=2.5),
            circle(x, y - s * 0.62, s * 0.36, fill=dark, stroke=OUT, sw=2.5),
            circle(x - s * 0.06, y - s * 0.68, s * 0.28, fill=leaf, stroke=None),
            circle(x - s * 0.14, y - s * 0.8, s * 0.09, fill="#ffffff", stroke=None, op=0.35)]


def castle(d, x, y, s, wall="#c9c2e6", shade="#8f86b8", roof="#e8545a", roof2="#4f7be8", win="#ffe27a", outline=OUT,
           sw=3):
    """Small fairy-tale castle standing on (x, y); s = overall width."""
    k = s / 300.0
    out = []

    def R(x0, y0, w, h, fill, rx=0):
        return rect(x + x0 * k, y + y0 * k, w * k, h * k, rx * k, fill=fill, stroke=outline, sw=sw)

    def roof_(cx, by, w, h, fill):
        return poly([(x + (cx - w / 2) * k, y + by * k), (x + cx * k, y + (by - h) * k), (x + (cx + w / 2) * k, y + by * k)],
                    fill=fill, stroke=outline, sw=sw)

    def flag(cx, ty, col):
        return [line(x + cx * k, y + ty * k, x + cx * k, y + (ty - 30) * k, stroke=outline, sw=sw * 0.8),
                poly([(x + cx * k, y + (ty - 30) * k), (x + (cx + 22) * k, y + (ty - 24) * k), (x + cx * k, y + (ty - 18) * k)],
                     fill=col, stroke=outline, sw=sw * 0.7)]
    # back towers
    out += [R(-120, -190, 50, 190, shade), roof_(-95, -190, 66, 70, roof2)]
    out += [R(70, -200, 50, 200, shade), roof_(95, -200, 66, 74, roof2)]
    # wall with battlements
    out.append(R(-150, -110, 300, 110, wall))
    for i in range(8):
        out.append(R(-150 + i * 40, -126, 24, 18, wall))
    # keep
    out += [R(-50, -230, 100, 230, wall), roof_(0, -230, 130, 110, roof)]
    out += flag(0, -340, "#ffd23f")
    # front towers
    out += [R(-170, -160, 56, 160, wall), roof_(-142, -160, 76, 80, roof)]
    out += [R(114, -160, 56, 160, wall), roof_(142, -160, 76, 80, roof)]
    out += flag(-142, -240, roof2) + flag(142, -240, roof2)
    # gate and windows
    out.append(path("M%g,%g V%g A%g,%g 0 0 1 %g,%g V%g Z" % (x - 30 * k, y, y - 50 * k, 30 * k, 30 * k, x + 30 * k,
                                                        y - 50 * k, y), fill="#5a3a2a", stroke=outline, sw=sw))
    for (wx, wy) in ((-14, -190), (14, -190), (0, -150), (-142, -120), (142, -120), (-95, -150), (95, -160)):
        out.append(rect(x + (wx - 6) * k, y + (wy - 10) * k, 12 * k, 20 * k, 6 * k, fill=win, stroke=outline, sw=sw * 0.7))
    return out


def background():
    w, h = 832, 1800
    d = Doc(w, h)
    horizon = 1360
    body = [rect(0, 0, w, horizon + 40, fill=d.lin([(0, "#3f86e6"), (0.45, "#79c0ff"), (0.85, "#cfeeff"),
                                                     (1, "#fff3d1")], 0, 0, 0, horizon + 40, user=True), stroke=None)]
    body.append(circle(660, 250, 160, fill=d.rad([(0, "#fff8d0", 0.9), (1, "#fff8d0", 0)]), stroke=None))
    body.append(circle(660, 250, 56, fill="#fff6c0", stroke=None))
    for (x, y, s) in ((140, 160, 170), (560, 420, 130), (250, 640, 150), (700, 780, 120), (120, 960, 110),
                      (560, 1040, 90)):
        body += cloud(x, y, s)
    body += mountains(d, [(0, 1120), (90, 1010), (180, 1100), (300, 960), (420, 1090), (520, 990), (640, 1080),
                          (740, 980), (832, 1060)], horizon, "#a9b6ea", snow="#ffffff")
    body += castle(d, 700, 1140, 110, wall="#c3c0e6", shade="#a09bd0", roof="#e88a9a", roof2="#8fa6ee", win="#fff0b0",
                   outline="#8580b8", sw=2)
    body.append(hills(d, 1260, 60, w, "#8fd67a", n=3, phase=0.4, bottom=horizon + 40))
    body.append(hills(d, 1310, 40, w, "#6cc35c", n=4, phase=1.7, bottom=horizon + 40))
    for (x, y, s) in ((600, 1300, 70), (780, 1296, 80), (60, 1300, 60), (250, 1306, 66)):
        body += tree(x, y, s)
    # underground, behind the control buttons
    body.append(rect(0, horizon, w, h - horizon, fill=d.lin([(0, "#9a6438"), (0.3, "#7a4a2a"), (1, "#3e2618")]),
                     stroke=None))
    for (y, op) in ((1470, 0.25), (1590, 0.2), (1710, 0.18)):
        body.append(path("M0,%g Q208,%g 416,%g T832,%g" % (y, y - 16, y, y), stroke="#2e1a10", sw=4, op=op))
    for (x, y, r) in ((70, 1450, 18), (260, 1520, 12), (480, 1470, 22), (700, 1540, 16), (150, 1640, 20),
                      (400, 1690, 14), (620, 1660, 24), (780, 1740, 12), (40, 1760, 14), (330, 1590, 9)):
        body.append(ellipse(x, y, r * 1.3, r, fill="#6a4a36", stroke="#2e1a10", sw=3, op=0.9))
        body.append(ellipse(x - r * 0.3, y - r * 0.35, r * 0.5, r * 0.25, fill="#ffffff", stroke=None, op=0.15))
    return d, body


def ground():
    w, h = 830, 60
    d = Doc(w, h)
    body = [rect(0, 12, w, h - 12, fill=d.lin([(0, "#b07442"), (1, "#7a4a2a")]), stroke=None),
            line(0, h - 1.5, w, h - 1.5, stroke=OUT, sw=3, op=0.6)]
    for (x, y, r) in ((40, 40, 6), (130, 48, 4), (210, 36, 5), (300, 46, 7), (395, 40, 4), (470, 50, 5), (560, 38, 6),
                      (650, 47, 4), (740, 40, 6), (810, 50, 4)):
        body.append(ellipse(x, y, r * 1.4, r, fill="#8a5a36", stroke="#4a2d1c", sw=2))
    # grass band with tufts along the top edge
    tufts = []
    for i in range(42):
        x = i * 20
        top = 3 + (i % 3) * 2
        tufts.append("Q%g,%g %g,%g Q%g,%g %g,%g" % (x + 4, 12, x + 10, top, x + 16, 12, x + 20, 16))
    grass = "M0,16 " + " ".join(tufts) + " L%g,24 Q%g,30 0,26 Z" % (w, w / 2)
    body.append(path(grass, fill=d.lin([(0, "#9ef07a"), (1, "#4fb548")]), stroke=OUT, sw=3))
    return d, body


def title_bg():
    w, h = 1125, 2436
    d = Doc(w, h)
    body = [rect(0, 0, w, h, fill=d.lin([(0, "#24206a"), (0.3, "#5a4ccf"), (0.55, "#d98ad6"), (0.68, "#ffc79a"),
                                         (0.72, "#ffe3b0"), (1, "#ffe3b0")], 0, 0, 0, h, user=True), stroke=None)]
    for (x, y, r) in ((90, 120, 8), (260, 260, 6), (420, 90, 9), (640, 200, 7), (860, 110, 10), (1020, 300, 6),
                      (150, 460, 7), (980, 520, 8), (760, 380, 5), (330, 560, 5), (60, 760, 6), (1070, 820, 7)):
        body.append(sparkle(x, y, r * 1.6, fill="#fff6d0", op=0.9))
    body.append(circle(860, 640, 260, fill=d.rad([(0, "#fff2c8", 0.7), (1, "#fff2c8", 0)]), stroke=None))
    body.append(circle(860, 640, 90, fill="#fff3cf", stroke=None))
    for (x, y, s) in ((170, 960, 230), (880, 1130, 200), (420, 1300, 160), (1000, 1460, 150), (120, 1420, 140)):
        body += cloud(x, y, s, fill="#ffe8f4", shade="#e2b6dc", op=0.95)
    # floating blocks drifting in the sky
    from pieces import gem_cell, SHAPE_COLOURS
    for (x, y, name, cells, a) in ((130, 1120, "T", ((1, 0), (0, 1), (1, 1), (2, 1)), -18),
                                   (930, 860, "L", ((0, 0), (0, 1), (0, 2), (1, 2)), 16),
                                   (820, 1620, "Z", ((0, 0), (1, 0), (1, 1), (2, 1)), -10),
                                   (200, 1640, "I", ((0, 0), (1, 0), (2, 0), (3, 0)), 8)):
        s = 62
        cs = []
        for (cx, cy) in cells:
            cs += gem_cell(d, cx * s, cy * s, s - 2, SHAPE_COLOURS[name])
        body.append(g(cs, transform="translate(%g %g) rotate(%g)" % (x, y, a)))
    body += mountains(d, [(0, 1780), (140, 1600), (300, 1740), (470, 1560), (640, 1720), (820, 1580), (980, 1730),
                          (1125, 1620)], 2000, "#8f7fd0", snow="#fff4ff")
    body.append(hills(d, 1860, 80, w, "#7fcf6e", n=3, phase=0.3, bottom=h))
    body += castle(d, 562, 1900, 520, sw=5)
    body.append(hills(d, 1990, 70, w, "#5fbf55", n=3, phase=2.1, bottom=h))
    body.append(path("M480,2436 Q520,2200 562,1990 Q604,2200 700,2436 Z", fill="#f2d59a", stroke=OUT, sw=4, op=0.9))
    body.append(hills(d, 2160, 60, w, "#46a548", n=2, phase=1.2, bottom=h))
    body.append(rect(0, 2200, w, 236, fill=d.lin([(0, "#3f9a45", 0), (1, "#2a6e35")]), stroke=None))
    for (x, y, s) in ((90, 2080, 150), (1030, 2060, 170), (250, 2000, 100), (880, 1990, 110), (60, 2320, 180),
                      (1080, 2330, 160)):
        body += tree(x, y, s)
    return d, body

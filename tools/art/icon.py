"""The desktop icon: the title's crossed swords behind a crowned T piece, on the board's night blue."""

from svgkit import Doc, OUT, rect, path, ellipse, circle, sparkle
from pieces import gem_cell, SHAPE_COLOURS
from ui import crossed_swords, crown


def app_icon():
    d = Doc(256, 256)
    body = [
        rect(10, 14, 236, 236, 54, fill="#000000", stroke=None, op=0.25),
        rect(8, 8, 240, 236, 54, fill=d.lin([(0, "#fff4a8"), (0.5, "#ffc233"), (1, "#d9791c")]), stroke=OUT, sw=6),
        rect(22, 22, 212, 208, 42, fill=d.lin([(0, "#3b3f9a"), (0.6, "#232766"), (1, "#161a44")]), stroke=OUT,
             sw=5),
        path("M44,36 Q36,36 36,46", stroke="#8fa2ff", sw=4, op=0.6),
    ]
    body += crossed_swords(d, "translate(128 128) scale(0.44)", 45)
    s = 52
    x0, top = 128 - 1.5 * s, 92
    for (col, row) in ((1, 0), (0, 1), (1, 1), (2, 1)):
        body += gem_cell(d, x0 + col * s + 1, top + row * s + 1, s - 2, SHAPE_COLOURS["T"])
    # the crowned cell is the warrior: eyes and a grin, as the soldiers have
    cx, cy = 128, top + s * 0.55
    for sx in (-1, 1):
        body += [ellipse(cx + sx * 10, cy - 3, 4.5, 6.5, fill=OUT, stroke=None),
                 circle(cx + sx * 10 - 1.3, cy - 5.5, 1.8, fill="#ffffff", stroke=None)]
    body.append(path("M%g,%g Q%g,%g %g,%g" % (cx - 8, cy + 8, cx, cy + 15, cx + 8, cy + 8), stroke=OUT, sw=3))
    body += crown(d, "translate(128 %g) scale(0.42) translate(-450 -110)" % (top + 6))
    body += [sparkle(58, 64, 11), sparkle(204, 196, 9), sparkle(196, 58, 7)]
    return d, body

"""Small SVG writing kit for the Velkaro art generator.

Everything here emits the subset of SVG that nanosvg (SDL2_image's SVG
reader) understands: shapes, paths, linear/radial gradients, fill/stroke,
fill-/stroke-opacity, transforms and groups. Gradients always go into <defs>
ahead of the shapes that use them, because nanosvg looks them up while it
parses. Group opacity is only ever set on outermost groups: nanosvg copies a
parent's opacity to its children instead of multiplying, so element-level
translucency uses fill-opacity / stroke-opacity instead.
"""

import math

# Shared palette: one cartoon look for the whole game.
OUT = "#2a1f3d"        # the soft near-black outline used everywhere
WHITE = "#ffffff"
SHADOW = "#1a1028"


def hx(c):
    c = c.lstrip("#")
    if len(c) == 3:
        c = "".join(ch * 2 for ch in c)
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def tohex(rgb):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(v)))) for v in rgb)


def mix(c1, c2, t):
    a, b = hx(c1), hx(c2)
    return tohex([a[i] + (b[i] - a[i]) * t for i in range(3)])


def lighten(c, t):
    return mix(c, "#ffffff", t)


def darken(c, t):
    return mix(c, "#000000", t)


def desaturate(c, t):
    r, g, b = hx(c)
    y = 0.3 * r + 0.59 * g + 0.11 * b
    grey = tohex((y * 0.9 + 20, y * 0.9 + 22, y * 0.9 + 30))
    return mix(c, grey, t)


# Colour filters applied to every colour written while a frame is drawn: the
# boss frames use them for the hurt flash and the greyed-out death.
_filters = {"fill": None, "stroke": None}


def set_filters(fill=None, stroke=None):
    _filters["fill"] = fill
    _filters["stroke"] = stroke


def _col(value, kind):
    if isinstance(value, str) and value.startswith("#"):
        f = _filters[kind]
        if f is not None:
            return f(value)
    return value


def num(v):
    if isinstance(v, float):
        s = "%.2f" % v
        s = s.rstrip("0").rstrip(".")
        return "0" if s in ("-0", "") else s
    return str(v)


class Doc:
    """One SVG file being built: its size, its gradient defs and its body."""

    def __init__(self, w, h):
        self.w, self.h = w, h
        self.defs = []
        self.n = 0

    def _id(self):
        self.n += 1
        return "g%d" % self.n

    def _stops(self, stops):
        out = []
        for s in stops:
            off, col = s[0], s[1]
            op = s[2] if len(s) > 2 else 1
            a = ' stop-opacity="%s"' % num(float(op)) if op != 1 else ""
            out.append('<stop offset="%s" stop-color="%s"%s/>' % (num(float(off)), _col(col, "fill"), a))
        return "".join(out)

    @staticmethod
    def _gc(v, user):
        # nanosvg reads unitless gradient coordinates as pixels even for
        # bounding-box gradients, so box fractions are written as percentages.
        return num(float(v)) if user else num(float(v) * 100.0) + "%"

    def lin(self, stops, x1=0, y1=0, x2=0, y2=1, user=False):
        """Linear gradient; coordinates are fractions of the shape's box unless user=True."""
        gid = self._id()
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        c = lambda v: self._gc(v, user)
        self.defs.append('<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s"%s>%s</linearGradient>' % (
            gid, c(x1), c(y1), c(x2), c(y2), units, self._stops(stops)))
        return "url(#%s)" % gid

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, user=False):
        """Radial gradient; coordinates are fractions of the shape's box unless user=True."""
        gid = self._id()
        units = ' gradientUnits="userSpaceOnUse"' if user else ""
        c = lambda v: self._gc(v, user)
        f = ""
        if fx is not None:
            f = ' fx="%s" fy="%s"' % (c(fx), c(fy))
        self.defs.append('<radialGradient id="%s" cx="%s" cy="%s" r="%s"%s%s>%s</radialGradient>' % (
            gid, c(cx), c(cy), c(r), f, units, self._stops(stops)))
        return "url(#%s)" % gid

    def render(self, body):
        parts = ['<svg xmlns="http://www.w3.org/2000/svg" width="%dpx" height="%dpx" viewBox="0 0 %d %d">'
                 % (self.w, self.h, self.w, self.h)]
        if self.defs:
            parts.append("<defs>" + "".join(self.defs) + "</defs>")
        parts.append(flat(body))
        parts.append("</svg>\n")
        return "\n".join(parts)


def flat(items):
    if isinstance(items, str):
        return items
    out = []
    for it in items:
        if it is None:
            continue
        out.append(flat(it))
    return "\n".join(out)


def _attrs(kw):
    out = []
    for k, v in kw.items():
        if v is None:
            continue
        name = k.rstrip("_").replace("_", "-")
        if name in ("fill", "stroke"):
            v = _col(v, name)
        if isinstance(v, (int, float)):
            v = num(float(v)) if isinstance(v, float) else str(v)
        out.append('%s="%s"' % (name, v))
    return " ".join(out)


def _paint(fill, stroke, sw, op, extra):
    kw = dict(fill=fill if fill is not None else "none")
    if stroke is not None:
        kw["stroke"] = stroke
        kw["stroke_width"] = float(sw)
        kw["stroke_linejoin"] = "round"
        kw["stroke_linecap"] = "round"
    if op is not None and op != 1:
        kw["fill_opacity"] = float(op)
        if stroke is not None:
            kw["stroke_opacity"] = float(op)
    kw.update(extra)
    return kw


def el(tag, **kw):
    return "<%s %s/>" % (tag, _attrs(kw))


def path(d, fill=None, stroke=OUT, sw=3, op=None, **extra):
    return el("path", d=d, **_paint(fill, stroke, sw, op, extra))


def circle(cx, cy, r, fill=None, stroke=OUT, sw=3, op=None, **extra):
    return el("circle", cx=float(cx), cy=float(cy), r=float(r), **_paint(fill, stroke, sw, op, extra))


def ellipse(cx, cy, rx, ry, fill=None, stroke=OUT, sw=3, op=None, **extra):
    return el("ellipse", cx=float(cx), cy=float(cy), rx=float(rx), ry=float(ry), **_paint(fill, stroke, sw, op, extra))


def rect(x, y, w, h, rx=0, fill=None, stroke=OUT, sw=3, op=None, **extra):
    kw = _paint(fill, stroke, sw, op, extra)
    if rx:
        kw["rx"] = float(rx)
        kw["ry"] = float(rx)
    return el("rect", x=float(x), y=float(y), width=float(w), height=float(h), **kw)


def poly(pts, fill=None, stroke=OUT, sw=3, op=None, **extra):
    return el("polygon", points=" ".join("%s,%s" % (num(float(x)), num(float(y))) for x, y in pts),
              **_paint(fill, stroke, sw, op, extra))


def polyline(pts, stroke=OUT, sw=3, op=None, **extra):
    return el("polyline", points=" ".join("%s,%s" % (num(float(x)), num(float(y))) for x, y in pts),
              **_paint(None, stroke, sw, op, extra))


def line(x1, y1, x2, y2, stroke=OUT, sw=3, op=None, **extra):
    return el("line", x1=float(x1), y1=float(y1), x2=float(x2), y2=float(y2), **_paint(None, stroke, sw, op, extra))


def g(children, transform=None, opacity=None):
    attrs = []
    if transform:
        attrs.append('transform="%s"' % transform)
    if opacity is not None and opacity != 1:
        attrs.append('opacity="%s"' % num(float(opacity)))
    return "<g %s>\n%s\n</g>" % (" ".join(attrs), flat(children)) if attrs else "<g>\n%s\n</g>" % flat(children)


def rot(a, cx, cy):
    return "rotate(%s %s %s)" % (num(float(a)), num(float(cx)), num(float(cy)))


def about(cx, cy, a=0, sx=1, sy=1):
    """Transform that rotates by a degrees and scales about the point (cx, cy)."""
    return "translate(%s %s) rotate(%s) scale(%s %s) translate(%s %s)" % (
        num(float(cx)), num(float(cy)), num(float(a)), num(float(sx)), num(float(sy)),
        num(float(-cx)), num(float(-cy)))


def star_pts(cx, cy, n, r1, r2, a0=-90):
    pts = []
    for i in range(n * 2):
        r = r1 if i % 2 == 0 else r2
        a = math.radians(a0 + 180.0 * i / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def ring_pts(cx, cy, rs, a0=0):
    """Closed outline around (cx, cy) with one radius per evenly spaced angle."""
    n = len(rs)
    return [(cx + rs[i] * math.cos(math.radians(a0 + 360.0 * i / n)),
             cy + rs[i] * math.sin(math.radians(a0 + 360.0 * i / n))) for i in range(n)]


def smooth(pts, closed=True, k=1.0):
    """Catmull-Rom spline through the points, as cubic Bezier path data."""
    n = len(pts)
    if n < 3:
        return "M%s,%s L%s,%s" % (num(float(pts[0][0])), num(float(pts[0][1])),
                                  num(float(pts[-1][0])), num(float(pts[-1][1])))

    def p(i):
        if closed:
            return pts[i % n]
        return pts[max(0, min(n - 1, i))]
    d = ["M%s,%s" % (num(float(pts[0][0])), num(float(pts[0][1])))]
    last = n if closed else n - 1
    for i in range(last):
        p0, p1, p2, p3 = p(i - 1), p(i), p(i + 1), p(i + 2)
        c1 = (p1[0] + (p2[0] - p0[0]) * k / 6, p1[1] + (p2[1] - p0[1]) * k / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) * k / 6, p2[1] - (p3[1] - p1[1]) * k / 6)
        d.append("C%s,%s %s,%s %s,%s" % tuple(num(float(v)) for v in (c1[0], c1[1], c2[0], c2[1], p2[0], p2[1])))
    if closed:
        d.append("Z")
    return " ".join(d)


def rrect_path(x, y, w, h, r):
    return ("M%s,%s H%s A%s,%s 0 0 1 %s,%s V%s A%s,%s 0 0 1 %s,%s H%s A%s,%s 0 0 1 %s,%s V%s A%s,%s 0 0 1 %s,%s Z"
            % tuple(num(float(v)) for v in (x + r, y, x + w - r, r, r, x + w, y + r, y + h - r, r, r, x + w - r, y + h,
                                             x + r, r, r, x, y + h - r, y + r, r, r, x + r, y)))


def burst(cx, cy, n, r1, r2, a0, fill, stroke=None, sw=3, op=None):
    return poly(star_pts(cx, cy, n, r1, r2, a0), fill=fill, stroke=stroke, sw=sw, op=op)


def sparkle(cx, cy, r, fill="#ffffff", op=None, stroke=None, sw=2):
    """Four-pointed twinkle."""
    q = r * 0.28
    d = "M%s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Q%s,%s %s,%s Z" % tuple(num(float(v)) for v in (
        cx, cy - r, cx + q, cy - q, cx + r, cy, cx + q, cy + q, cx, cy + r, cx - q, cy + q, cx - r, cy,
        cx - q, cy - q, cx, cy - r))
    return path(d, fill=fill, stroke=stroke, sw=sw, op=op)


def pol(cx, cy, r, a):
    """Point at distance r and angle a (degrees, screen convention) from (cx, cy)."""
    return (cx + r * math.cos(math.radians(a)), cy + r * math.sin(math.radians(a)))

"""The eleven bosses: gallery icons and eight animation frames each.

Every boss is drawn by one function of (doc, pose) in a 220x220 box, feet on
y = 208, facing left (towards the board). The pose says how the frame
differs: lean and squash of the whole figure (applied here), the weapon or
limb phase (read by each boss), the face, and the colour filters of the
hurt flash and the death fade.
"""

import math
from svgkit import (Doc, OUT, path, circle, ellipse, rect, poly, polyline, line, g, about, star_pts, smooth,
                    sparkle, lighten, darken, mix, desaturate, set_filters, pol, ring_pts, num)
from pieces import boulder, puff, jag, limb

BOSSES = ["Boss_Slime", "Boss_Goblin", "Boss_Knight", "Boss_Dragon", "Boss_Trickster", "Boss_Mage",
          "Boss_Golem", "Boss_Titan", "Boss_Kraken", "Boss_Reaper", "Boss_Lich"]
FRAMES = ["idle_0", "idle_1", "attack_0", "attack_1", "attack_2", "hurt_0", "die_0", "die_1"]

# phase: the limb/weapon phase each boss interprets; face: expression.
POSE = {
    "idle_0": dict(lean=0, dx=0, sy=1.0, phase="rest", face="normal"),
    "idle_1": dict(lean=0, dx=0, sy=0.955, phase="rest2", face="normal"),
    "attack_0": dict(lean=6, dx=5, sy=1.02, phase="wind", face="angry"),
    "attack_1": dict(lean=-7, dx=-3, sy=0.98, phase="strike", face="shout"),
    "attack_2": dict(lean=-3, dx=-3, sy=1.0, phase="follow", face="angry"),
    "hurt_0": dict(lean=8, dx=4, sy=0.97, phase="hurt", face="hurt", flash=0.55),
    "die_0": dict(lean=10, dx=2, sy=0.88, phase="hurt", face="dead", grey=0.45),
    "die_1": dict(lean=5, dx=1, sy=0.56, phase="hurt", face="dead", grey=0.7, opacity=0.5),
}

FOOT = (112, 205)


def pick(p, table):
    return table[p["phase"]]


def S(a):
    return math.sin(math.radians(a))


def C(a):
    return math.cos(math.radians(a))


def hand_at(sh, a, L):
    """End of a limb of length L hanging from sh, turned a degrees (positive swings it forward/left)."""
    return (sh[0] - L * S(a), sh[1] + L * C(a))


def place(children, at, a):
    return g(children, transform="translate(%s %s) rotate(%s)" % (num(float(at[0])), num(float(at[1])), num(float(a))))


def thick(pts, col, w, sw=3.5):
    return [polyline(pts, stroke=OUT, sw=w + sw * 2), polyline(pts, stroke=col, sw=w)]


def tapered(pts, w0, w1, fill, stroke=OUT, sw=3.5, op=None):
    """Closed tapering ribbon along a centre line (tentacles, tails, flames)."""
    n = len(pts)
    left, right = [], []
    for i in range(n):
        a = pts[max(0, i - 1)]
        b = pts[min(n - 1, i + 1)]
        dx, dy = b[0] - a[0], b[1] - a[1]
        ln = math.hypot(dx, dy) or 1
        nx, ny = -dy / ln, dx / ln
        w = (w0 + (w1 - w0) * i / (n - 1)) / 2
        left.append((pts[i][0] + nx * w, pts[i][1] + ny * w))
        right.append((pts[i][0] - nx * w, pts[i][1] - ny * w))
    ring = left + [pts[-1]] + right[::-1]
    return path(smooth(ring), fill=fill, stroke=stroke, sw=sw, op=op)


# ----------------------------------------------------------------------------
# faces

def eye(x, y, r, face, side, sclera="#ffffff", iris=None, ry=None, brow=OUT):
    """Cartoon eye looking left. side -1 = the eye nearer the board, +1 = the other."""
    ry = ry or r * 1.12
    out = []
    if face in ("normal", "angry", "shout"):
        out.append(ellipse(x, y, r, ry, fill=sclera, stroke=OUT, sw=3))
        px, py = x - r * 0.34, y + r * 0.08
        if iris:
            out.append(circle(px, py, r * 0.62, fill=iris, stroke=None))
        out.append(circle(px, py, r * 0.36 if iris else r * 0.5, fill=OUT, stroke=None))
        out.append(circle(px - r * 0.2, py - r * 0.25, r * 0.18, fill="#ffffff", stroke=None))
        if face != "normal":
            if side < 0:
                out.append(line(x - r * 1.15, y - ry * 1.3, x + r * 1.0, y - ry * 0.62, stroke=brow, sw=max(4, r * 0.45)))
            else:
                out.append(line(x - r * 1.0, y - ry * 0.62, x + r * 1.15, y - ry * 1.3, stroke=brow, sw=max(4, r * 0.45)))
    elif face == "hurt":
        k = -side
        out.append(polyline([(x - k * r, y - r * 0.75), (x + k * r * 0.7, y), (x - k * r, y + r * 0.75)],
                            stroke=OUT, sw=max(3.5, r * 0.4)))
    else:
        out.append(line(x - r * 0.75, y - r * 0.75, x + r * 0.75, y + r * 0.75, stroke=OUT, sw=max(3.5, r * 0.38)))
        out.append(line(x - r * 0.75, y + r * 0.75, x + r * 0.75, y - r * 0.75, stroke=OUT, sw=max(3.5, r * 0.38)))
    return out


def glow_eye(d, x, y, rx, ry, col, face, side):
    out = []
    if face in ("normal", "angry", "shout"):
        out.append(ellipse(x, y, rx * 2.4, ry * 2.4, fill=d.rad([(0, col, 0.7), (1, col, 0)]), stroke=None))
        out.append(ellipse(x, y, rx, ry, fill=lighten(col, 0.35), stroke=None))
        out.append(ellipse(x - rx * 0.2, y, rx * 0.45, ry * 0.45, fill="#ffffff", stroke=None))
        if face != "normal":
            k = 1 if side < 0 else -1
            out.append(poly([(x - rx * 1.5, y - ry * 1.6 + k * ry * 0.7), (x + rx * 1.5, y - ry * 1.6 - k * ry * 0.7),
                             (x + rx * 1.5, y - ry * 0.5 - k * ry * 0.9), (x - rx * 1.5, y - ry * 0.5 + k * ry * 0.9)],
                            fill=OUT, stroke=None, op=0.85))
    elif face == "hurt":
        out.append(line(x - rx, y, x + rx, y, stroke=lighten(col, 0.3), sw=3.5))
    else:
        r = max(rx, ry)
        out.append(line(x - r * 0.7, y - r * 0.7, x + r * 0.7, y + r * 0.7, stroke="#4a4a5a", sw=3.5))
        out.append(line(x - r * 0.7, y + r * 0.7, x + r * 0.7, y - r * 0.7, stroke="#4a4a5a", sw=3.5))
    return out


def mouth(x, y, w, face, inner="#7a1f3d", teeth=False, tongue="#ff6f8f"):
    h = w * 0.5
    if face == "normal":
        out = [path("M%g,%g Q%g,%g %g,%g" % (x - w / 2, y - w * 0.05, x - w * 0.05, y + w * 0.32, x + w / 2, y - w * 0.12),
                    stroke=OUT, sw=3.5)]
        if teeth:
            out.append(poly([(x - w * 0.3, y + w * 0.05), (x - w * 0.22, y + w * 0.22), (x - w * 0.12, y + w * 0.1)],
                            fill="#ffffff", stroke=OUT, sw=2))
        return out
    if face == "angry":
        out = [rect(x - w / 2, y - h * 0.3, w, h * 0.62, h * 0.3, fill=inner, stroke=OUT, sw=3)]
        if teeth:
            out.append(rect(x - w / 2 + 3, y - h * 0.3 + 2, w - 6, h * 0.28, 3, fill="#ffffff", stroke=None))
            for i in range(1, 4):
                out.append(line(x - w / 2 + i * w / 4, y - h * 0.3 + 2, x - w / 2 + i * w / 4, y + h * 0.05,
                                stroke=OUT, sw=1.8))
        return out
    if face == "shout":
        out = [ellipse(x, y + h * 0.2, w * 0.5, h * 0.7, fill=inner, stroke=OUT, sw=3),
               ellipse(x + w * 0.05, y + h * 0.55, w * 0.28, h * 0.25, fill=tongue, stroke=None)]
        if teeth:
            out += [poly([(x - w * 0.35, y - h * 0.25), (x - w * 0.25, y + h * 0.1), (x - w * 0.15, y - h * 0.35)],
                         fill="#ffffff", stroke=OUT, sw=2),
                    poly([(x + w * 0.35, y - h * 0.25), (x + w * 0.25, y + h * 0.1), (x + w * 0.15, y - h * 0.35)],
                         fill="#ffffff", stroke=OUT, sw=2)]
        return out
    # hurt / dead: wobbly line
    pts = [(x - w / 2 + i * w / 6, y + (3 if i % 2 else -3)) for i in range(7)]
    return [polyline(pts, stroke=OUT, sw=3.5)]


def fan(cx, cy, n, r1, r2):
    """Upper half of a burst, standing on the ground line y = cy."""
    pts = [(cx - r2, cy)]
    for i in range(1, 2 * n):
        r = r1 if i % 2 else r2
        pts.append(pol(cx, cy, r, 180 + 180.0 * i / (2 * n)))
    pts.append((cx + r2, cy))
    return pts


def speed_lines(pts, col="#ffffff", op=0.8, sw=4):
    return [line(a[0], a[1], b[0], b[1], stroke=col, sw=sw, op=op) for a, b in pts]


def swoosh(d, pts_outer, pts_inner, col):
    """Crescent slash trail: outer arc forward, inner arc back."""
    ring = pts_outer + pts_inner[::-1]
    return path(smooth(ring, k=0.9), fill=d.lin([(0, "#ffffff", 0.95), (1, col, 0.15)], 0, 0.5, 1, 0.5), stroke=None)


# ----------------------------------------------------------------------------
# 1 Slime king


def slime(d, p):
    ph = p["phase"]
    sx, sy = {"rest": (1, 1), "rest2": (1.03, 0.97), "wind": (0.9, 1.12), "strike": (1.12, 0.86),
              "follow": (1.04, 0.97), "hurt": (1.08, 0.9)}[ph]
    face = p["face"]
    green, light, dark = "#6ee04a", "#d4ff9a", "#2f9a34"
    body = [
        path("M22,203 C18,132 56,64 110,64 C164,64 202,132 198,203 Q110,212 22,203 Z",
             fill=d.rad([(0, light), (0.5, green), (1, dark)], 0.36, 0.3, 0.8), stroke=OUT, sw=4),
        path("M150,86 C190,118 198,170 192,204 Q162,211 132,210 C172,182 178,132 150,86 Z", fill=dark, stroke=None,
             op=0.35),
        ellipse(66, 100, 22, 12, fill="#ffffff", stroke=None, op=0.7, transform="rotate(-38 66 100)"),
        circle(48, 128, 5, fill="#ffffff", stroke=None, op=0.7),
        circle(152, 150, 8, fill=light, stroke=None, op=0.55),
        circle(166, 176, 5, fill=light, stroke=None, op=0.55),
        circle(140, 188, 4, fill=light, stroke=None, op=0.55),
        path("M46,198 Q50,214 56,200", fill=green, stroke=OUT, sw=3),
        path("M170,199 Q175,215 181,198", fill=green, stroke=OUT, sw=3),
    ]
    body += eye(70, 128, 15, face, -1)
    body += eye(114, 124, 17, face, 1)
    body += [ellipse(58, 152, 9, 5, fill="#ff8fa8", stroke=None, op=0.6),
             ellipse(128, 150, 9, 5, fill="#ff8fa8", stroke=None, op=0.6)]
    body += mouth(88, 160, 36, face, teeth=True)
    gold = d.lin([(0, "#fff4a8"), (0.5, "#ffd23f"), (1, "#e09a1c")])
    crown = [poly([(88, 72), (84, 38), (100, 54), (114, 28), (128, 52), (144, 36), (142, 72)], fill=gold, stroke=OUT,
                  sw=3.5),
             rect(86, 62, 58, 12, 4, fill="#f0b429", stroke=OUT, sw=3),
             circle(115, 68, 5, fill="#ff4f6d", stroke=OUT, sw=2), circle(98, 68, 3.5, fill="#4fc3ff", stroke=None),
             circle(132, 68, 3.5, fill="#4fc3ff", stroke=None),
             circle(84, 38, 3.5, fill="#fff4a8", stroke=OUT, sw=2), circle(114, 28, 3.5, fill="#fff4a8", stroke=OUT, sw=2),
             circle(144, 36, 3.5, fill="#fff4a8", stroke=OUT, sw=2)]
    crown_tilt = {"rest": -6, "rest2": -4, "wind": 4, "strike": -14, "follow": -9, "hurt": 14}[ph]
    out = [g(body + [g(crown, transform="rotate(%g 115 70)" % crown_tilt)], transform=about(110, 208, 0, sx, sy))]
    if ph == "strike":
        out += [path(smooth(ring_pts(24, 126, [15, 13, 16, 12, 15, 14, 13, 15])), fill=green, stroke=OUT, sw=3),
                circle(19, 121, 4, fill="#ffffff", stroke=None, op=0.7)]
        out += speed_lines([((44, 116), (64, 112)), ((44, 134), (68, 138)), ((42, 126), (70, 126))], col=light)
    if ph == "follow":
        out += [circle(30, 150, 7, fill=green, stroke=OUT, sw=2.5), circle(18, 172, 5, fill=green, stroke=OUT, sw=2.5),
                circle(40, 180, 4, fill=green, stroke=OUT, sw=2)]
    if ph == "wind":
        out += [sparkle(186, 70, 9, fill="#eaffd0"), sparkle(30, 80, 7, fill="#eaffd0")]
    return out


# ----------------------------------------------------------------------------
# 2 Goblin thrower


def goblin(d, p):
    ph, face = p["phase"], p["face"]
    skin, skin_l, skin_d = "#8fd14f", "#c4f08a", "#5a9a2f"
    leather, leather_d = "#b0703c", "#7a4a24"
    out = []
    throw_a = pick(p, {"rest": -8, "rest2": -3, "wind": -150, "strike": 118, "follow": 58, "hurt": -40})
    sh = (146, 128)
    hand = hand_at(sh, throw_a, 44)
    has_rock = ph in ("rest", "rest2", "wind", "hurt")
    arm = thick([sh, hand], skin, 15) + [circle(hand[0], hand[1], 10, fill=skin, stroke=OUT, sw=3.5)]
    if has_rock:
        rx, ry = hand_at(sh, throw_a, 60)
        arm = boulder(d, rx, ry, 17, seed=2) + arm
    arm_front = ph in ("strike", "follow")
    # legs and boots
    out += thick([(98, 168), (92, 200)], skin_d, 13) + thick([(128, 168), (134, 200)], skin_d, 13)
    out += [path("M76,206 Q76,194 92,194 Q104,194 104,206 Z", fill=leather_d, stroke=OUT, sw=3.5),
            path("M124,206 Q124,194 138,194 Q150,194 150,206 Z", fill=leather_d, stroke=OUT, sw=3.5)]
    if not arm_front:
        out += arm
    # rock pouch on the back hip
    out += [ellipse(156, 160, 16, 18, fill=d.lin([(0, "#d19a5e"), (1, leather_d)]), stroke=OUT, sw=3.5),
            path("M144,148 Q156,140 168,148", stroke=OUT, sw=3)]
    # tunic
    out += [path("M80,120 Q112,108 148,120 L158,182 Q112,192 68,182 Z", fill=d.lin([(0, "#d08a4c"), (1, leather)]),
                 stroke=OUT, sw=4),
            path("M78,140 L150,140", stroke=leather_d, sw=2.5, op=0.6),
            rect(70, 160, 88, 12, 4, fill="#5b3a22", stroke=OUT, sw=3),
            rect(104, 158, 16, 16, 3, fill="#ffd23f", stroke=OUT, sw=2.5),
            poly([(70, 182), (80, 194), (90, 184), (102, 196), (114, 186), (126, 196), (138, 186), (150, 194), (158, 182)],
                 fill=leather, stroke=OUT, sw=3)]
    # near arm, holding the belt / shaking a fist
    na = pick(p, {"rest": 22, "rest2": 26, "wind": 60, "strike": -10, "follow": 10, "hurt": 80})
    nh = hand_at((84, 126), na, 36)
    out += thick([(84, 126), nh], skin, 14) + [circle(nh[0], nh[1], 10, fill=skin, stroke=OUT, sw=3.5)]
    # head
    ear = lambda pts: poly(pts, fill=skin, stroke=OUT, sw=3.5)
    out += [ear([(140, 74), (196, 44), (146, 100)]), poly([(146, 78), (182, 56), (148, 92)], fill="#ff9db5", stroke=None, op=0.8),
            ear([(72, 76), (20, 54), (70, 100)]), poly([(68, 80), (34, 62), (68, 94)], fill="#ff9db5", stroke=None, op=0.8),
            circle(106, 84, 40, fill=d.rad([(0, skin_l), (0.6, skin), (1, skin_d)], 0.4, 0.35, 0.75), stroke=OUT, sw=4),
            path("M68,72 Q70,40 108,42 Q146,42 146,72 Q108,60 68,72 Z", fill="#e8383d", stroke=OUT, sw=3.5),
            circle(92, 52, 4, fill="#ffffff", stroke=None), circle(118, 50, 4, fill="#ffffff", stroke=None),
            path("M144,66 Q162,70 168,84 Q156,78 146,76", fill="#e8383d", stroke=OUT, sw=3),
            path("M144,68 Q164,60 172,66 Q160,70 146,74", fill="#e8383d", stroke=OUT, sw=3)]
    out += eye(86, 82, 10, face, -1, sclera="#fff6a0", brow="#3c5a1c")
    out += eye(118, 80, 11, face, 1, sclera="#fff6a0", brow="#3c5a1c")
    out += [path("M82,90 Q54,96 58,108 Q70,110 86,104 Z", fill=skin, stroke=OUT, sw=3.5),
            ellipse(64, 104, 3, 2, fill=skin_d, stroke=None)]
    out += mouth(100, 114, 30, face, teeth=True)
    out += [ellipse(136, 96, 7, 4, fill="#ff8fa8", stroke=None, op=0.5)]
    if arm_front:
        out += arm
    if ph == "strike":
        out += boulder(d, 34, 56, 16, seed=2)
        out += speed_lines([((56, 50), (84, 44)), ((58, 64), (88, 64)), ((52, 40), (72, 30))])
    if ph == "wind":
        out += [sparkle(40, 150, 8, fill="#fff7c2")]
    return out


# ----------------------------------------------------------------------------
# 3 Dark knight


def dark_knight(d, p):
    ph, face = p["phase"], p["face"]
    arm_c, arm_l, arm_d = "#4d4870", "#8f88c0", "#28243d"
    plate = lambda: d.lin([(0, arm_l), (0.5, arm_c), (1, arm_d)], 0, 0, 1, 1)
    out = []
    sway = pick(p, {"rest": 0, "rest2": 3, "wind": -6, "strike": 10, "follow": 6, "hurt": -4})
    # cape
    out.append(path("M96,100 Q150,96 156,104 Q176,150 186 %d Q170,196 160,206 L150,196 L138,208 L126,196 L112,206 Q104,150 96,100 Z"
                    % (200 + sway), fill=d.lin([(0, "#d8324a"), (1, "#7a1424")]), stroke=OUT, sw=4))
    # legs
    for (hx, fx) in ((100, 92), (128, 134)):
        out += [path("M%g,156 L%g,156 L%g,196 L%g,196 Z" % (hx - 11, hx + 11, fx + 10, fx - 10), fill=plate(), stroke=OUT,
                     sw=3.5),
                circle((hx + fx) / 2, 178, 8, fill=arm_l, stroke=OUT, sw=3),
                path("M%g,208 L%g,194 L%g,194 L%g,208 Z" % (fx - 24, fx - 10, fx + 12, fx + 14), fill=arm_d, stroke=OUT, sw=3.5)]
    # torso
    out += [path("M80,98 Q112,88 146,98 L140,158 Q112,166 86,158 Z", fill=plate(), stroke=OUT, sw=4),
            path("M112,98 L112,156", stroke=arm_l, sw=2.5, op=0.7),
            path("M90,120 Q112,130 136,120", stroke="#b07cff", sw=3.5),
            poly([(112, 122), (120, 134), (112, 146), (104, 134)], fill="#b07cff", stroke=OUT, sw=2.5),
            path("M84,156 L140,156 L146,178 L124,172 L112,182 L100,172 L78,178 Z", fill=arm_c, stroke=OUT, sw=3.5)]
    # shield on the far arm
    out += [path("M44,112 Q68,104 92,112 Q94,150 68,182 Q42,150 44,112 Z", fill=d.lin([(0, "#6a6396"), (1, "#2a2640")]),
                 stroke=OUT, sw=4),
            path("M52,118 Q68,112 84,118 Q86,146 68,170 Q50,146 52,118 Z", stroke="#b07cff", sw=3),
            poly([(68, 124), (76, 140), (68, 158), (60, 140)], fill="#ff4f4f", stroke=OUT, sw=2.5),
            circle(88, 112, 12, fill=arm_c, stroke=OUT, sw=3.5)]
    # helmet with horns
    out += [path("M88,56 Q70,44 64,18 Q82,34 96,44 Z", fill="#f2ead8", stroke=OUT, sw=3.5),
            path("M128,52 Q146,38 148,12 Q156,36 138,58 Z", fill="#f2ead8", stroke=OUT, sw=3.5),
            path("M82,76 Q80,40 110,38 Q140,40 138,76 Q138,94 112,96 Q84,94 82,76 Z", fill=plate(), stroke=OUT, sw=4),
            path("M110,40 Q122,52 120,94", stroke=arm_l, sw=3, op=0.7),
            path("M84,66 Q100,62 116,66 L114,78 Q100,76 86,78 Z", fill="#120f1c", stroke=OUT, sw=3)]
    out += glow_eye(d, 94, 71, 6, 3.5, "#ff3b3b", face, -1)
    out += glow_eye(d, 108, 71, 5, 3.2, "#ff3b3b", face, 1)
    out += [line(92, 84, 92, 90, stroke=arm_d, sw=2.5), line(100, 84, 100, 91, stroke=arm_d, sw=2.5),
            line(108, 84, 108, 90, stroke=arm_d, sw=2.5)]
    # pauldron behind the sword arm, then the sword arm
    a = pick(p, {"rest": 40, "rest2": 44, "wind": -165, "strike": 98, "follow": 52, "hurt": 62})
    sh = (136, 106)
    hand = hand_at(sh, a, 34)
    blade = d.lin([(0, "#ffffff"), (0.5, "#c9d3e2"), (1, "#7f8aa3")], 0, 0, 1, 0)
    sword = [path("M-7,14 L-6,80 L0,94 L6,80 L7,14 Z", fill=blade, stroke=OUT, sw=3.5),
             line(0, 18, 0, 80, stroke="#8a7cff", sw=2, op=0.8),
             rect(-17, 6, 34, 8, 3, fill="#ffd23f", stroke=OUT, sw=3),
             rect(-4, -10, 8, 18, 3, fill="#5b3a22", stroke=OUT, sw=2.5),
             circle(0, -12, 5, fill="#ffd23f", stroke=OUT, sw=2.5)]
    if ph == "strike":
        out.append(swoosh(d, [(150, 20), (90, 22), (40, 48), (14, 92)], [(30, 96), (58, 64), (104, 44), (150, 30)],
                          "#b07cff"))
    out.append(place(sword, hand, a))
    out += thick([sh, hand], arm_c, 16)
    out += [circle(hand[0], hand[1], 10, fill=arm_l, stroke=OUT, sw=3.5),
            path("M118,94 Q140,86 156,100 Q158,116 146,118 Q130,112 118,110 Z", fill=plate(), stroke=OUT, sw=3.5),
            poly([(142, 92), (156, 78), (152, 98)], fill="#f2ead8", stroke=OUT, sw=2.5)]
    if ph == "follow":
        out.append(swoosh(d, [(40, 120), (36, 160), (60, 196)], [(62, 186), (52, 160), (58, 126)], "#b07cff"))
    return out


# ----------------------------------------------------------------------------
# 4 Red dragon


def dragon(d, p):
    ph, face = p["phase"], p["face"]
    red, red_l, red_d = "#e8383d", "#ff8a78", "#9a1f2e"
    belly = "#ffd36b"
    scale = lambda: d.rad([(0, red_l), (0.6, red), (1, red_d)], 0.35, 0.3, 0.8)
    flap = pick(p, {"rest": 0, "rest2": 6, "wind": -12, "strike": 10, "follow": 4, "hurt": -8})
    out = []
    # tail
    out.append(tapered([(150, 186), (178, 196), (200, 180), (206, 156), (198, 140)], 30, 8, scale()))
    out.append(poly([(198, 142), (188, 128), (212, 124), (208, 148)], fill="#ffd36b", stroke=OUT, sw=3))
    # far wing
    wing = lambda: d.lin([(0, "#ff9b6a"), (1, "#c2413a")], 0, 0, 1, 1)
    out.append(g([path("M128,96 L166,24 L180,58 L198,44 L196,84 L210,86 L184,116 Q160,110 136,120 Z", fill=wing(),
                        stroke=OUT, sw=3.5, op=0.9)], transform="rotate(%g 128 100)" % (flap * 0.6 - 6)))
    # legs
    out += [ellipse(136, 178, 22, 20, fill=scale(), stroke=OUT, sw=3.5),
            path("M126,196 L160,196 Q164,208 156,208 L124,208 Q120,200 126,196 Z", fill=red_d, stroke=OUT, sw=3.5),
            poly([(126, 208), (118, 200), (128, 200)], fill="#fff1d6", stroke=OUT, sw=2)]
    # body
    out += [path("M92,118 Q86,92 110,90 Q150,96 160,140 Q166,186 130,196 Q92,200 84,170 Q80,140 92,118 Z",
                 fill=scale(), stroke=OUT, sw=4),
            path("M94,124 Q90,150 96,178 Q108,192 124,190 Q108,160 114,118 Q104,112 94,124 Z", fill=belly, stroke=OUT,
                 sw=3)]
    for y in (136, 150, 164, 178):
        out.append(path("M%g,%g Q%g,%g %g,%g" % (93, y, 103, y + 4, 114, y - 2), stroke="#e0a84a", sw=2.5))
    out += [ellipse(100, 178, 18, 17, fill=scale(), stroke=OUT, sw=3.5),
            path("M82,196 L112,196 Q116,208 108,208 L78,208 Q74,200 82,196 Z", fill=red_d, stroke=OUT, sw=3.5),
            poly([(80, 208), (70, 200), (82, 199)], fill="#fff1d6", stroke=OUT, sw=2),
            poly([(90, 208), (84, 201), (94, 200)], fill="#fff1d6", stroke=OUT, sw=2)]
    # small arm
    out += thick([(100, 132), (82, 146)], red, 10) + [poly([(82, 142), (70, 144), (80, 152)], fill="#fff1d6", stroke=OUT, sw=2)]
    # near wing
    out.append(g([path("M118,100 L150,14 L164,50 L184,34 L184,76 L204,76 L176,108 Q150,100 126,116 Z", fill=wing(),
                        stroke=OUT, sw=3.5),
                   path("M122,104 L150,20 M130,110 L182,40 M140,108 L200,78", stroke="#a8302e", sw=3)],
                 transform="rotate(%g 120 104)" % flap))
    # neck + head
    ha = pick(p, {"rest": 0, "rest2": 3, "wind": 14, "strike": -12, "follow": -6, "hurt": 16})
    jaw = pick(p, {"rest": 0, "rest2": 2, "wind": 0, "strike": 30, "follow": 14, "hurt": 10})
    neck = tapered([(104, 116), (92, 96), (80, 80)], 34, 26, scale())
    head = []
    head.append(path("M102,48 Q118,18 130,14 Q120,34 112,52 Z", fill="#fff1d6", stroke=OUT, sw=3))
    head.append(path("M92,44 Q102,22 114,22 Q106,36 100,50 Z", fill="#fff1d6", stroke=OUT, sw=3))
    # lower jaw rotates about the hinge
    head.append(g([path("M90,74 Q60,86 34,80 Q36,90 46,92 Q70,96 96,84 Z", fill=red_d, stroke=OUT, sw=3.5),
                   poly([(44, 84), (48, 76), (52, 86)], fill="#ffffff", stroke=OUT, sw=1.5)],
                  transform="rotate(%g 92 76)" % (-jaw)))
    if jaw > 5:
        head.append(path("M88,72 Q62,80 40,74 Q60,88 90,80 Z", fill="#7a1f3d", stroke=None))
    head += [path("M108,60 Q104,36 82,38 Q56,42 30,58 Q24,66 32,74 Q60,78 92,76 Q110,74 108,60 Z", fill=scale(),
                  stroke=OUT, sw=4),
             ellipse(38, 60, 3, 2.2, fill=OUT, stroke=None), ellipse(48, 56, 2.5, 2, fill=OUT, stroke=None),
             poly([(40, 74), (44, 82), (48, 74)], fill="#ffffff", stroke=OUT, sw=1.5),
             poly([(60, 76), (64, 84), (68, 76)], fill="#ffffff", stroke=OUT, sw=1.5),
             path("M96,40 L104,30 L106,42 L114,36 L112,50", fill=belly, stroke=OUT, sw=2.5)]
    head += eye(76, 52, 9, face, 1, sclera="#fff6a0", iris="#ff9a2e", brow="#6a1020")
    out += [neck, g(head, transform="rotate(%g 100 96)" % ha)]
    if ph == "wind":
        out += [puff(30, 44, 10, "#cfc6d6", sw=2.5, op=0.8), puff(16, 30, 7, "#cfc6d6", sw=2.5, op=0.6),
                circle(58, 66, 7, fill="#ffd23f", stroke=None, op=0.7)]
    if ph == "strike":
        out += [poly([(40, 82), (2, 54), (8, 74), (0, 96), (10, 112), (2, 132), (44, 94)],
                      fill=d.lin([(0, "#ff3b1f"), (0.5, "#ff9a2e"), (1, "#ffe66b")], 0, 0.5, 1, 0.5), stroke=OUT, sw=3),
                poly([(40, 86), (12, 74), (18, 90), (10, 106), (40, 92)], fill="#fff3a0", stroke=None)]
    if ph == "follow":
        out += [puff(22, 94, 13, "#ff9a2e", sw=3), puff(8, 118, 8, "#ffd23f", sw=2.5), puff(36, 112, 7, "#ff7a22", sw=2.5)]
    return out


# ----------------------------------------------------------------------------
# 5 Trickster


def trickster(d, p):
    ph, face = p["phase"], p["face"]
    robe, robe_l, robe_d = "#8e44d9", "#c38cff", "#4e1f84"
    teal, pink, gold = "#2ad1c9", "#ff4fb3", "#ffd23f"
    hover = pick(p, {"rest": 0, "rest2": 4, "wind": -4, "strike": 2, "follow": 0, "hurt": 0})
    out = []
    # cards orbiting; they swap sides between frames
    cards = pick(p, {"rest": ((170, 70, 18), (40, 168, -20)), "rest2": ((172, 78, 24), (42, 160, -14)),
                     "wind": ((176, 50, 34), (180, 120, -10)), "strike": ((30, 60, -40), (14, 110, 20)),
                     "follow": ((40, 48, -30), (170, 150, 12)), "hurt": ((172, 46, 60), (36, 176, -60))})

    def card(x, y, a):
        return g([rect(-11, -15, 22, 30, 4, fill="#ffffff", stroke=OUT, sw=3),
                  poly([(0, -8), (6, 0), (0, 8), (-6, 0)], fill=pink, stroke=None)],
                 transform="translate(%g %g) rotate(%g)" % (x, y, a))
    back_cards = [card(*c) for c in cards]
    out += back_cards[:1]
    # cape
    out.append(path("M90,96 Q150,92 150,100 Q186,160 196,196 L168,186 L156,202 L140,188 Z",
                    fill=d.lin([(0, teal), (1, "#137c78")]), stroke=OUT, sw=3.5))
    # robe
    body = [path("M92,100 Q112,92 134,100 Q158,150 170,192 L152,184 L140,198 L124,186 L110,200 L96,186 L80,198 L70,184 L52,192 Q68,146 92,100 Z",
                 fill=d.lin([(0, robe_l), (0.5, robe), (1, robe_d)], 0, 0, 1, 1), stroke=OUT, sw=4)]
    for (x, y, c) in ((96, 140, gold), (124, 150, teal), (84, 172, teal), (112, 178, gold), (146, 176, gold)):
        body.append(poly([(x, y - 11), (x + 8, y), (x, y + 11), (x - 8, y)], fill=c, stroke=OUT, sw=2.5))
    body += [rect(84, 128, 56, 8, 4, fill=gold, stroke=OUT, sw=2.5)]
    # ruff collar
    body.append(poly(star_pts(112, 100, 9, 24, 14, -90), fill="#ffffff", stroke=OUT, sw=3))
    # back hand holding a card up
    body += thick([(136, 112), (156, 128)], robe, 12) + [circle(158, 128, 7, fill="#fff7ef", stroke=OUT, sw=3)]
    # head: mask face
    body += [circle(110, 74, 25, fill=d.rad([(0, "#ffffff"), (1, "#f0e2ef")], 0.4, 0.35, 0.7), stroke=OUT, sw=4),
             poly([(92, 82), (96, 92), (100, 82)], fill=pink, stroke=None),
             poly([(114, 82), (118, 92), (122, 82)], fill=teal, stroke=None)]
    if face in ("normal", "angry", "shout"):
        body += [path("M88,72 Q96,64 104,72", stroke=OUT, sw=4), path("M112,70 Q120,62 128,70", stroke=OUT, sw=4)]
        if face != "normal":
            body += [line(86, 62, 102, 66, stroke=OUT, sw=3.5), line(114, 64, 130, 58, stroke=OUT, sw=3.5)]
    else:
        body += eye(96, 70, 7, face, -1) + eye(120, 68, 7, face, 1)
    if face == "shout":
        body += [path("M90,88 Q108,110 126,86 Q108,96 90,88 Z", fill="#7a1f3d", stroke=OUT, sw=3)]
    elif face in ("normal", "angry"):
        body += [path("M88,86 Q106,104 128,84", stroke=OUT, sw=3.5),
                 line(88, 86, 84, 82, stroke=OUT, sw=3), line(128, 84, 132, 80, stroke=OUT, sw=3)]
    else:
        body += mouth(108, 90, 22, face)
    # jester hat
    body += [path("M86,60 Q76,40 56,30 Q50,20 40,28 Q64,30 80,56 Z", fill=pink, stroke=OUT, sw=3.5),
             path("M86,58 Q96,20 110,30 Q124,22 140,56 Q112,46 86,58 Z", fill=d.lin([(0, pink), (1, "#c2207f")]),
                  stroke=OUT, sw=3.5),
             path("M134,56 Q150,30 170,24 Q180,22 182,32 Q160,34 142,60 Z", fill=teal, stroke=OUT, sw=3.5),
             rect(84, 54, 58, 10, 5, fill=gold, stroke=OUT, sw=3),
             circle(38, 28, 6, fill=gold, stroke=OUT, sw=2.5), circle(184, 30, 6, fill=gold, stroke=OUT, sw=2.5),
             circle(110, 26, 5, fill=gold, stroke=OUT, sw=2.5)]
    # wand arm
    a = pick(p, {"rest": 40, "rest2": 46, "wind": 175, "strike": 76, "follow": 58, "hurt": -20})
    sh = (90, 112)
    hand = hand_at(sh, a, 30)
    wand = [line(0, 0, 0, 44, stroke=OUT, sw=8), line(0, 0, 0, 44, stroke="#2b2140", sw=4),
            line(0, 36, 0, 44, stroke=gold, sw=4),
            poly(star_pts(0, 54, 5, 13, 6, 90), fill=gold, stroke=OUT, sw=3)]
    body += thick([sh, hand], robe, 13)
    body.append(place(wand, hand, a))
    body.append(circle(hand[0], hand[1], 7, fill="#fff7ef", stroke=OUT, sw=3))
    out.append(g(body, transform="translate(0 %g)" % hover))
    out += back_cards[1:]
    tip = hand_at(sh, a, 84)
    if ph == "wind":
        out += [sparkle(tip[0], tip[1] + hover, 14, fill="#ffffff"), sparkle(tip[0] + 18, tip[1] + 16, 7, fill=teal),
                sparkle(tip[0] - 16, tip[1] + 10, 6, fill=pink)]
    if ph == "strike":
        out += [circle(tip[0], tip[1], 15, stroke=pink, sw=5, op=0.8), circle(tip[0], tip[1], 9, stroke=teal, sw=4),
                sparkle(tip[0] - 6, tip[1], 12)]
        out += speed_lines([((tip[0] + 24, tip[1] - 10), (tip[0] + 50, tip[1] - 20)),
                            ((tip[0] + 24, tip[1] + 10), (tip[0] + 50, tip[1] + 20))], col=teal)
    if ph == "follow":
        out += [sparkle(tip[0], tip[1], 8, fill=teal), sparkle(tip[0] - 14, tip[1] + 18, 6, fill=pink)]
    return out


# ----------------------------------------------------------------------------
# 6 Fire mage


def flame(d, cx, by, w, h, op=None):
    pts = [(cx, by - h), (cx + w * 0.2, by - h * 0.62), (cx + w * 0.42, by - h * 0.72), (cx + w * 0.5, by - h * 0.3),
           (cx + w * 0.3, by), (cx - w * 0.3, by), (cx - w * 0.5, by - h * 0.32), (cx - w * 0.34, by - h * 0.6),
           (cx - w * 0.16, by - h * 0.5)]
    return [path(smooth(pts, k=0.8), fill=d.lin([(0, "#ff3b1f"), (0.55, "#ff8a1f"), (1, "#ffd23f")]), stroke=OUT, sw=3,
                 op=op),
            ellipse(cx, by - h * 0.25, w * 0.22, h * 0.22, fill="#fff3a0", stroke=None, op=op)]


def fire_mage(d, p):
    ph, face = p["phase"], p["face"]
    robe, robe_l, robe_d = "#ff7a2a", "#ffb061", "#c2411d"
    hat, hat_d = "#c9302c", "#7a1a22"
    gold = "#ffd23f"
    skin = "#ffd9b8"
    out = []
    # staff hand pose: arm angle and staff angle
    a, sa = pick(p, {"rest": (24, -6), "rest2": (28, -4), "wind": (120, 8), "strike": (70, -20), "follow": (52, -22),
                     "hurt": (-10, 14)})
    orb = pick(p, {"rest": 1.0, "rest2": 0.92, "wind": 1.45, "strike": 0.7, "follow": 0.85, "hurt": 0.8})
    sh = (88, 114)
    hand = hand_at(sh, a, 32)
    staff = [line(0, 44, 0, -78, stroke=OUT, sw=11), line(0, 44, 0, -78, stroke="#9a6a3c", sw=5.5),
             path("M-10,-78 Q-14,-96 0,-104 Q14,-96 10,-78 Z", fill="#6b4a30", stroke=OUT, sw=3),
             circle(0, -96, 12 * orb + 6, fill=d.rad([(0, "#ffb347", 0.8), (1, "#ff5a1f", 0)]), stroke=None),
             circle(0, -96, 10 * orb, fill=d.rad([(0, "#ffffff"), (0.5, "#ffe66b"), (1, "#ff7a1f")]), stroke=OUT, sw=3)]
    # far sleeve and robe
    out += [path("M136,108 Q160,130 160,154 Q150,160 138,152 Q134,134 128,122 Z", fill=robe_d, stroke=OUT, sw=3.5),
            circle(152, 156, 8, fill=skin, stroke=OUT, sw=3)]
    out += [path("M90,100 Q112,92 136,100 Q152,150 164,206 L60,206 Q74,150 90,100 Z",
                 fill=d.lin([(0, robe_l), (0.6, robe), (1, robe_d)], 0, 0, 1, 1), stroke=OUT, sw=4),
            path("M62,196 L72,184 L82,196 L94,182 L106,196 L118,182 L130,196 L142,182 L152,196 L162,186 L164,206 L60,206 Z",
                 fill=gold, stroke=OUT, sw=3),
            path("M112,104 L112,186", stroke=gold, sw=6), path("M112,104 L112,186", stroke=robe_d, sw=2, op=0.5),
            rect(88, 140, 50, 9, 4, fill=hat_d, stroke=OUT, sw=3),
            circle(112, 145, 6, fill=gold, stroke=OUT, sw=2.5)]
    # head: face under the hat, long beard
    out += [circle(104, 82, 20, fill=skin, stroke=OUT, sw=3.5),
            path("M84,86 Q80,120 96,150 Q104,128 112,136 Q122,110 124,86 Q104,98 84,86 Z", fill="#f4f1ea", stroke=OUT,
                 sw=3.5),
            path("M92,92 Q104,100 116,92", stroke="#c9c3b6", sw=2.5),
            path("M96,110 Q100,124 98,138", stroke="#c9c3b6", sw=2.5),
            path("M86,82 Q78,86 80,92 Q88,94 92,88 Z", fill="#ffc49a", stroke=OUT, sw=3)]
    out += eye(92, 74, 5.5, face, -1) + eye(108, 73, 6, face, 1)
    out += [path("M84,66 Q92,60 100,66", stroke="#f4f1ea", sw=5), path("M104,64 Q112,58 120,64", stroke="#f4f1ea", sw=5)]
    if face == "shout":
        out.append(ellipse(98, 98, 7, 6, fill="#7a1f3d", stroke=OUT, sw=2.5))
    # hat
    tipx = pick(p, {"rest": 164, "rest2": 166, "wind": 172, "strike": 150, "follow": 158, "hurt": 176})
    out += [path("M78,64 Q102,50 140,60 Q132,40 146,22 Q%g,8 %g,10 Q150,22 150,40 Q154,54 150,66 Q112,58 78,64 Z"
                 % (tipx - 6, tipx), fill=d.lin([(0, "#e8514a"), (1, hat_d)], 0, 0, 1, 1), stroke=OUT, sw=3.5),
            ellipse(112, 64, 46, 10, fill=hat, stroke=OUT, sw=3.5),
            path("M84,60 Q112,52 144,60", stroke=gold, sw=5),
            poly(star_pts(132, 38, 5, 7, 3), fill=gold, stroke=None),
            poly(star_pts(146, 52, 5, 4.5, 2), fill=gold, stroke=None)]
    # staff arm
    out.append(place(staff, hand, sa))
    out += [path("M%g,%g L%g,%g" % (sh[0], sh[1], hand[0], hand[1]), stroke=OUT, sw=23),
            path("M%g,%g L%g,%g" % (sh[0], sh[1], hand[0], hand[1]), stroke=robe, sw=16),
            circle(hand[0], hand[1], 8, fill=skin, stroke=OUT, sw=3)]
    top = (hand[0] + 96 * S(sa), hand[1] - 96 * C(sa))
    if ph == "wind":
        out += flame(d, top[0], top[1] + 14, 28, 34, op=0.9)
        out += [sparkle(top[0] + 24, top[1] + 20, 6, fill="#fff3a0"), sparkle(top[0] - 22, top[1] + 10, 5, fill="#fff3a0")]
    if ph == "strike":
        fx, fy = top[0], top[1]
        out += [poly(jag(fx, fy, 9, 24, 13, 0, 2), fill="#ffb02e", stroke=OUT, sw=3, op=0.9),
                circle(fx, fy, 15, fill=d.rad([(0, "#ffffff"), (0.5, "#ffe66b"), (1, "#ff7a1f")]), stroke=None)]
        out += speed_lines([((fx + 26, fy - 10), (fx + 46, fy - 16)), ((fx + 26, fy + 10), (fx + 46, fy + 16))],
                           col="#ffd23f")
    if ph == "follow":
        out += [puff(top[0] - 8, top[1] - 4, 9, "#cfc6d6", sw=2.5, op=0.7)]
    return out


# ----------------------------------------------------------------------------
# 7 Rock golem


def golem(d, p):
    ph, face = p["phase"], p["face"]
    st, st_l, st_d = "#a7a9b8", "#dfe1e8", "#5f6272"
    rune = "#4ff0ff"
    moss = "#7bc653"
    stone = lambda: d.rad([(0, st_l), (0.55, st), (1, st_d)], 0.35, 0.3, 0.8)
    out = []
    # far arm (back)
    out += [path(smooth([(150, 104), (176, 112), (180, 150), (170, 166), (152, 150)]), fill=stone(), stroke=OUT, sw=3.5),
            path(smooth(ring_pts(172, 172, [22, 19, 23, 20, 22, 18])), fill=stone(), stroke=OUT, sw=3.5)]
    # legs
    out += [rect(80, 170, 32, 38, 10, fill=stone(), stroke=OUT, sw=3.5), rect(126, 170, 32, 38, 10, fill=stone(), stroke=OUT,
                                                                              sw=3.5),
            line(84, 190, 106, 188, stroke=st_d, sw=2.5)]
    # torso boulder
    torso = ring_pts(118, 134, [54, 50, 56, 52, 58, 50, 54, 48, 52, 50], -90)
    out += [path(smooth(torso), fill=stone(), stroke=OUT, sw=4),
            path("M80,160 Q118,186 160,158 Q150,182 118,186 Q88,184 80,160 Z", fill=st_d, stroke=None, op=0.35),
            polyline([(150, 96), (142, 112), (154, 126)], stroke=st_d, sw=3),
            polyline([(98, 170), (108, 160), (104, 148)], stroke=st_d, sw=3)]
    # runes glow (dim when hurt/dead)
    rc = rune if face in ("normal", "angry", "shout") else "#7aa8b0"
    out += [path("M106,118 L118,108 L130,118 L118,128 Z", stroke=rc, sw=4),
            line(118, 128, 118, 150, stroke=rc, sw=4), path("M104,150 Q118,160 132,150", stroke=rc, sw=4)]
    if face in ("normal", "angry", "shout"):
        out.append(circle(118, 128, 26, fill=d.rad([(0, rune, 0.35), (1, rune, 0)]), stroke=None))
    # moss
    out += [path("M84,92 Q96,78 114,84 Q126,78 140,86 Q128,94 112,92 Q96,98 84,92 Z", fill=moss, stroke=OUT, sw=3),
            circle(100, 84, 3, fill="#ffef7a", stroke=None), circle(130, 84, 3, fill="#ff9fd0", stroke=None)]
    # head
    out += [path("M70,60 Q72,46 92,44 L118,46 Q128,50 126,64 L122,90 Q100,96 78,90 Z", fill=stone(), stroke=OUT, sw=4),
            path("M72,66 L124,62", stroke=OUT, sw=6)]
    out += glow_eye(d, 86, 74, 6, 4, rune, face, -1) + glow_eye(d, 108, 73, 6, 4, rune, face, 1)
    if face == "shout":
        out.append(rect(84, 82, 24, 6, 3, fill="#1d2436", stroke=None))
    else:
        out.append(line(86, 85, 104, 85, stroke=OUT, sw=3))
    # punching arm
    a = pick(p, {"rest": 14, "rest2": 18, "wind": -150, "strike": 36, "follow": 24, "hurt": -30})
    sh = (84, 112)
    el = hand_at(sh, a, 34)
    fist = hand_at(sh, a, 62)
    out += [path(smooth(ring_pts(sh[0], sh[1], [22, 20, 23, 21, 22, 20])), fill=stone(), stroke=OUT, sw=3.5)]
    out += thick([sh, el], st_d, 22, sw=3.5)
    out += [path(smooth(ring_pts(el[0], el[1], [16, 14, 17, 15, 16, 14])), fill=stone(), stroke=OUT, sw=3.5),
            path(smooth(ring_pts(fist[0], fist[1], [26, 23, 27, 24, 26, 22, 25, 23], a)), fill=stone(), stroke=OUT, sw=4),
            circle(fist[0] + 5, fist[1] - 6, 5, fill=rc, stroke=None, op=0.8)]
    if ph == "strike":
        gx, gy = fist[0] - 6, 206
        out += [poly(fan(gx, gy, 5, 28, 13), fill="#ffe66b", stroke=OUT, sw=3, op=0.9),
                puff(gx - 22, 196, 11, "#d9cbb5", sw=3), puff(gx + 22, 198, 9, "#d9cbb5", sw=3)]
        out += speed_lines([((fist[0] + 18, fist[1] - 40), (fist[0] + 10, fist[1] - 24)),
                            ((fist[0] - 6, fist[1] - 46), (fist[0] - 6, fist[1] - 30))])
    if ph == "follow":
        out += [puff(fist[0] - 20, 200, 9, "#d9cbb5", sw=2.5, op=0.8), puff(fist[0] + 20, 202, 7, "#d9cbb5", sw=2.5, op=0.8),
                polyline([(fist[0] - 30, 208), (fist[0] - 18, 200), (fist[0] - 8, 206)], stroke=OUT, sw=3)]
    if ph == "wind":
        out += [sparkle(fist[0] - 30, fist[1] + 4, 7, fill=rune)]
    return out


# ----------------------------------------------------------------------------
# 8 Mountain titan


def titan(d, p):
    ph, face = p["phase"], p["face"]
    sk, sk_l, sk_d = "#d49a68", "#f3c99e", "#9c6440"
    beard = "#dfe6ef"
    skin = lambda: d.rad([(0, sk_l), (0.6, sk), (1, sk_d)], 0.35, 0.3, 0.8)
    out = []
    # far arm resting on the hip
    out += thick([(150, 104), (170, 136), (150, 160)], sk_d, 20) + [circle(150, 160, 11, fill=sk, stroke=OUT, sw=3.5)]
    # legs
    out += [path("M90,160 L116,160 L112,198 L86,198 Z", fill=skin(), stroke=OUT, sw=3.5),
            path("M122,160 L148,160 L152,198 L126,198 Z", fill=skin(), stroke=OUT, sw=3.5),
            path("M70,208 Q70,194 92,194 L114,196 L114,208 Z", fill="#8a6240", stroke=OUT, sw=3.5),
            path("M124,208 L124,196 L150,194 Q168,196 166,208 Z", fill="#8a6240", stroke=OUT, sw=3.5)]
    # torso and fur kilt
    out += [path("M70,100 Q112,82 160,100 Q160,138 146,162 L90,162 Q72,138 70,100 Z", fill=skin(), stroke=OUT, sw=4),
            path("M92,120 Q104,128 114,120 M118,120 Q130,128 142,120", stroke=sk_d, sw=3),
            path("M86,156 L150,156 L158,186 L146,180 L138,190 L126,180 L116,192 L106,180 L96,190 L88,180 L78,186 Z",
                 fill=d.lin([(0, "#9a7048"), (1, "#5e3f26")]), stroke=OUT, sw=3.5),
            rect(84, 150, 70, 12, 5, fill="#5b6b8a", stroke=OUT, sw=3),
            poly([(112, 148), (122, 156), (112, 164), (102, 156)], fill="#9fe8ff", stroke=OUT, sw=2.5)]
    # head: stone crown with snowy peaks
    out += [circle(110, 70, 26, fill=skin(), stroke=OUT, sw=4)]
    peaks = [(80, 56), (88, 30), (96, 44), (108, 14), (122, 40), (130, 26), (142, 56)]
    out += [poly(peaks, fill=d.lin([(0, "#b8bfcc"), (1, "#6c7384")]), stroke=OUT, sw=3.5),
            poly([(84, 40), (88, 30), (92, 38)], fill="#ffffff", stroke=None),
            poly([(102, 26), (108, 14), (114, 26), (110, 24), (106, 28)], fill="#ffffff", stroke=None),
            poly([(126, 32), (130, 26), (134, 34)], fill="#ffffff", stroke=None),
            path("M80,56 Q110,62 142,56", stroke=OUT, sw=3.5)]
    out += eye(98, 70, 6, face, -1) + eye(116, 69, 6.5, face, 1)
    if face in ("normal", "angry", "shout"):
        out += [path("M88,60 L106,64", stroke="#6c7384", sw=6), path("M110,63 L126,60", stroke="#6c7384", sw=6)]
    out += [path("M88,80 Q76,120 100,140 Q104,124 112,132 Q118,118 126,126 Q134,100 130,80 Q110,90 88,80 Z",
                 fill=d.lin([(0, "#ffffff"), (1, beard)]), stroke=OUT, sw=3.5),
            path("M96,92 Q100,110 98,124 M114,92 Q118,106 116,118", stroke="#b0bac8", sw=2.5),
            path("M90,80 Q80,84 82,92 Q92,92 96,86 Z", fill=sk_l, stroke=OUT, sw=3)]
    if face == "shout":
        out.append(ellipse(104, 92, 9, 7, fill="#7a1f3d", stroke=OUT, sw=3))
    # throwing arm with boulder
    a = pick(p, {"rest": 12, "rest2": 16, "wind": 178, "strike": 168, "follow": 120, "hurt": -26})
    sh = (80, 104)
    hand = hand_at(sh, a, 46)
    boulder_on = ph in ("rest", "rest2", "wind", "hurt")
    arm = [circle(sh[0], sh[1], 16, fill=skin(), stroke=OUT, sw=3.5)] + thick([sh, hand], sk, 20)
    if boulder_on:
        bx, by = hand_at(sh, a, 70)
        arm = arm + boulder(d, bx, by, 26, seed=4, light="#d9d2c6", mid="#a0958a", dark="#5e5550")
    arm.append(circle(hand[0], hand[1], 12, fill=sk, stroke=OUT, sw=3.5))
    out += arm
    if ph == "strike":
        out += boulder(d, 64, 18, 18, seed=4, light="#d9d2c6", mid="#a0958a", dark="#5e5550")
        out += speed_lines([((56, 42), (54, 62)), ((72, 42), (74, 64)), ((64, 44), (64, 70))])
    if ph == "follow":
        out += [sparkle(46, 20, 7), sparkle(78, 10, 5)]
    if ph == "wind":
        out += [puff(150, 196, 9, "#d9cbb5", sw=2.5, op=0.8)]
    return out


# ----------------------------------------------------------------------------
# 9 Kraken


def kraken(d, p):
    ph, face = p["phase"], p["face"]
    pu, pu_l, pu_d = "#c065d9", "#eaa6f5", "#7a2f96"
    spot = "#ff8fc7"
    water = "#4fc3f7"
    skin = lambda: d.rad([(0, pu_l), (0.6, pu), (1, pu_d)], 0.35, 0.3, 0.8)
    out = []
    # back tentacles
    out.append(tapered([(150, 180), (182, 170), (200, 140), (190, 118), (176, 122)], 24, 6, skin()))
    out.append(tapered([(128, 184), (160, 200), (196, 198), (210, 184)], 22, 6, skin()))
    # mantle (head)
    lean = pick(p, {"rest": 0, "rest2": 4, "wind": 10, "strike": -8, "follow": -4, "hurt": 12})
    head = [path("M66,150 Q56,90 88,50 Q118,16 156,40 Q186,66 170,118 Q160,150 150,160 Z", fill=skin(), stroke=OUT, sw=4),
            circle(132, 58, 9, fill=spot, stroke=None, op=0.8), circle(152, 84, 7, fill=spot, stroke=None, op=0.8),
            circle(114, 40, 6, fill=spot, stroke=None, op=0.8), circle(156, 116, 6, fill=spot, stroke=None, op=0.8),
            ellipse(98, 60, 14, 8, fill="#ffffff", stroke=None, op=0.5, transform="rotate(-40 98 60)")]
    head += eye(84, 116, 13, face, -1, sclera="#fff6a0", iris="#ffb52e")
    head += eye(120, 118, 15, face, 1, sclera="#fff6a0", iris="#ffb52e")
    if face == "shout":
        head.append(ellipse(96, 146, 10, 8, fill="#5a1a4a", stroke=OUT, sw=3))
    else:
        head.append(path("M88,144 Q96,150 104,144", stroke=OUT, sw=3.5))
    out.append(g(head, transform="rotate(%g 110 160)" % lean))
    # front tentacles on the water
    out.append(tapered([(100, 176), (84, 196), (60, 200), (50, 188), (58, 180)], 22, 6, skin()))
    out.append(tapered([(130, 176), (140, 198), (166, 204), (176, 192)], 22, 6, skin()))
    for (x, y) in ((76, 200), (64, 196), (148, 202), (160, 204)):
        out.append(circle(x, y, 2.5, fill="#ffd0ea", stroke=None))
    # attacking tentacle
    tp = pick(p, {"rest": [(84, 160), (58, 168), (40, 160), (34, 144), (44, 138)],
                  "rest2": [(84, 162), (58, 172), (40, 166), (32, 150), (42, 142)],
                  "wind": [(84, 156), (64, 130), (56, 90), (66, 56), (84, 46)],
                  "strike": [(84, 158), (60, 150), (36, 146), (16, 150), (4, 160)],
                  "follow": [(84, 162), (60, 178), (38, 190), (20, 196), (8, 192)],
                  "hurt": [(84, 160), (70, 176), (72, 194), (86, 200)]})
    out.append(tapered(tp, 24, 7, skin()))
    for i in range(1, len(tp) - 1):
        out.append(circle(tp[i][0], tp[i][1] + 4, 3, fill="#ffd0ea", stroke=None))
    # water stays level while the body leans (drawn outside the pose transform)
    p["ground"] = [path("M14,202 Q30,192 48,200 Q66,190 84,200 Q102,190 120,200 Q138,190 156,200 Q174,190 192,200 Q204,194 210,200 "
                 "L210,208 L14,208 Z", fill=d.lin([(0, "#b3ecff"), (1, water)]), stroke=OUT, sw=3, op=0.95)]
    if ph == "strike":
        out += [puff(10, 146, 12, "#b3ecff", sw=3), circle(24, 126, 5, fill="#b3ecff", stroke=OUT, sw=2),
                circle(6, 176, 4, fill="#b3ecff", stroke=OUT, sw=2)]
        out += speed_lines([((40, 130), (70, 126)), ((36, 168), (66, 172))], col="#e0f7ff")
    if ph == "wind":
        out += [circle(96, 34, 5, fill="#b3ecff", stroke=OUT, sw=2), circle(110, 22, 3.5, fill="#b3ecff", stroke=OUT, sw=2)]
    if ph == "follow":
        out += [puff(14, 196, 10, "#b3ecff", sw=2.5), puff(34, 198, 7, "#b3ecff", sw=2.5)]
    return out


# ----------------------------------------------------------------------------
# 10 Reaper


def reaper(d, p):
    ph, face = p["phase"], p["face"]
    cl, cl_l, cl_d = "#3d3556", "#6a5f8a", "#1c1829"
    glow = "#5ff5d0"
    bone = "#f1ecdf"
    hover = pick(p, {"rest": -6, "rest2": -2, "wind": -8, "strike": -4, "follow": -4, "hurt": -6})
    body = []
    # ghostly aura
    body.append(ellipse(116, 120, 70, 86, fill=d.rad([(0, glow, 0.22), (1, glow, 0)]), stroke=None))
    # cloak
    body += [path("M92,52 Q110,30 134,48 Q160,90 164,130 Q176,170 184,190 L164,182 L154,198 L140,184 L128,200 L114,184 "
                  "L100,198 L88,182 L70,194 L76,168 Q70,130 80,96 Q82,66 92,52 Z",
                  fill=d.lin([(0, cl_l), (0.5, cl), (1, cl_d)], 0, 0, 1, 1), stroke=OUT, sw=4),
             path("M120,90 Q132,140 128,190 M146,100 Q158,140 160,184", stroke=cl_d, sw=3, op=0.7)]
    # hood opening and skull
    body += [path("M78,70 Q82,42 108,42 Q128,46 126,74 Q124,100 100,104 Q78,100 78,70 Z", fill="#0c0a14", stroke=OUT, sw=3.5),
             path("M84,72 Q84,52 102,52 Q118,54 118,72 Q118,86 110,90 L108,98 L90,98 L88,90 Q84,86 84,72 Z", fill=bone,
                  stroke=OUT, sw=3)]
    if face in ("normal", "angry", "shout"):
        body += [ellipse(93, 72, 7, 7.5, fill="#15121f", stroke=None), ellipse(109, 72, 6, 7, fill="#15121f", stroke=None)]
    body += glow_eye(d, 93, 72, 3.2, 3.2, glow, face, -1) + glow_eye(d, 109, 72, 3, 3, glow, face, 1)
    body += [poly([(100, 80), (97, 86), (103, 86)], fill="#15121f", stroke=None)]
    if face == "shout":
        body.append(rect(90, 90, 20, 10, 3, fill="#15121f", stroke=None))
    for x in (92, 97, 102, 107):
        body.append(line(x, 91, x, 97, stroke=OUT, sw=1.8))
    # scythe
    a, sa = pick(p, {"rest": (28, -6), "rest2": (32, -4), "wind": (-150, 40), "strike": (22, -72), "follow": (10, -90),
                     "hurt": (-20, 18)})
    sh = (94, 112)
    hand = hand_at(sh, a, 30)
    blade = d.lin([(0, "#ffffff"), (0.6, "#c9d3e2"), (1, "#7f8aa3")], 0, 0, 1, 1)
    scythe = [line(0, 50, 0, -72, stroke=OUT, sw=10), line(0, 50, 0, -72, stroke="#7a5232", sw=5),
              path("M2,-78 Q-30,-96 -62,-70 Q-40,-80 -18,-70 Q-6,-66 2,-62 Z", fill=blade, stroke=OUT, sw=3.5),
              rect(-6, -80, 12, 14, 3, fill="#5b6b8a", stroke=OUT, sw=2.5)]
    if ph == "strike":
        body.append(swoosh(d, [(170, 30), (100, 20), (40, 50), (12, 110)], [(34, 110), (60, 64), (110, 36), (168, 36)], glow))
    body.append(place(scythe, hand, sa))
    body += [path("M%g,%g L%g,%g" % (sh[0], sh[1], hand[0], hand[1]), stroke=OUT, sw=21),
             path("M%g,%g L%g,%g" % (sh[0], sh[1], hand[0], hand[1]), stroke=cl, sw=14),
             circle(hand[0], hand[1], 6.5, fill=bone, stroke=OUT, sw=3)]
    if ph == "follow":
        body.append(swoosh(d, [(20, 110), (16, 160), (48, 196)], [(52, 186), (38, 156), (42, 116)], glow))
    out = [g(body, transform="translate(0 %g)" % hover)]
    if ph == "wind":
        out += [sparkle(150, 30, 8, fill=glow), sparkle(180, 70, 6, fill=glow)]
    return out


# ----------------------------------------------------------------------------
# 11 Lich king


def lich(d, p):
    ph, face = p["phase"], p["face"]
    robe, robe_l, robe_d = "#3566d8", "#6f9bff", "#1c3482"
    gold = "#ffd23f"
    green = "#7dff6b"
    bone = "#eef0e4"
    out = []
    # green fire aura
    for (x, w, h) in ((62, 26, 50), (160, 30, 60), (134, 22, 40)):
        pts = [(x, 206 - h), (x + w * 0.4, 206 - h * 0.5), (x + w / 2, 206), (x - w / 2, 206), (x - w * 0.4, 206 - h * 0.5)]
        out.append(path(smooth(pts, k=0.8), fill=d.lin([(0, green, 0.1), (1, "#2fbf4a", 0.75)]), stroke=None))
    # high collar behind the head
    out.append(path("M74,104 L60,56 L84,82 L92,44 L104,76 L118,76 L130,44 L138,82 L160,56 L150,104 Z",
                    fill=d.lin([(0, "#8a55e0"), (1, "#4a2390")]), stroke=OUT, sw=3.5))
    # robe
    out += [path("M86,100 Q112,90 140,100 Q158,150 168,206 L56,206 Q68,150 86,100 Z",
                 fill=d.lin([(0, robe_l), (0.55, robe), (1, robe_d)], 0, 0, 1, 1), stroke=OUT, sw=4),
            path("M112,102 L112,206", stroke=gold, sw=7), path("M112,102 L112,206", stroke="#b8860b", sw=2, op=0.6),
            path("M58,196 L166,196", stroke=gold, sw=6),
            poly([(112, 118), (122, 130), (112, 142), (102, 130)], fill=green, stroke=OUT, sw=2.5),
            path("M88,104 Q112,116 138,104", stroke=gold, sw=5)]
    # skull with crown
    out += [path("M86,70 Q86,42 110,42 Q134,42 134,70 Q134,84 124,90 L122,98 L98,98 L96,90 Q86,84 86,70 Z", fill=bone,
                 stroke=OUT, sw=3.5)]
    if face in ("normal", "angry", "shout"):
        out += [ellipse(99, 70, 8, 8.5, fill="#15121f", stroke=None), ellipse(118, 70, 7, 8, fill="#15121f", stroke=None)]
    out += glow_eye(d, 99, 70, 4, 4, green, face, -1) + glow_eye(d, 118, 70, 3.6, 3.6, green, face, 1)
    out += [poly([(108, 78), (105, 85), (111, 85)], fill="#15121f", stroke=None)]
    if face == "shout":
        out.append(rect(98, 90, 24, 10, 3, fill="#15121f", stroke=None))
    for x in (100, 105, 110, 115, 120):
        out.append(line(x, 90, x, 97, stroke=OUT, sw=1.8))
    crown = [(86, 50), (84, 22), (96, 36), (104, 14), (112, 32), (120, 14), (128, 36), (138, 22), (136, 50)]
    out += [poly(crown, fill=d.lin([(0, "#fff4a8"), (0.5, gold), (1, "#e09a1c")]), stroke=OUT, sw=3.5),
            rect(84, 44, 54, 10, 4, fill="#f0b429", stroke=OUT, sw=3),
            circle(104, 49, 4, fill=green, stroke=OUT, sw=2), circle(120, 49, 4, fill=green, stroke=OUT, sw=2)]
    # far hand casting
    cast = pick(p, {"rest": 1.0, "rest2": 0.85, "wind": 1.5, "strike": 0.8, "follow": 0.9, "hurt": 0.5})
    out += thick([(136, 112), (160, 138)], robe_d, 14) + [circle(162, 140, 7, fill=bone, stroke=OUT, sw=3)]
    out += [circle(166, 128, 12 * cast, fill=d.rad([(0, "#ffffff"), (0.4, green), (1, green, 0)]), stroke=None)]
    # staff arm
    a, sa = pick(p, {"rest": 24, "rest2": 28, "wind": 120, "strike": 70, "follow": 52, "hurt": -10}), \
        pick(p, {"rest": -6, "rest2": -4, "wind": 8, "strike": -20, "follow": -22, "hurt": 14})
    orb = pick(p, {"rest": 1.0, "rest2": 0.9, "wind": 1.4, "strike": 0.8, "follow": 0.85, "hurt": 0.7})
    sh = (88, 114)
    hand = hand_at(sh, a, 32)
    staff = [line(0, 46, 0, -74, stroke=OUT, sw=10), line(0, 46, 0, -74, stroke="#4a3a6a", sw=5),
             path("M-14,-74 Q-18,-98 -6,-104 M14,-74 Q18,-98 6,-104", stroke=OUT, sw=8),
             path("M-14,-74 Q-18,-98 -6,-104 M14,-74 Q18,-98 6,-104", stroke=gold, sw=4),
             circle(0, -90, 14 * orb + 6, fill=d.rad([(0, green, 0.8), (1, green, 0)]), stroke=None),
             circle(0, -90, 10 * orb, fill=d.rad([(0, "#ffffff"), (0.5, "#c6ffb8"), (1, "#2fbf4a")]), stroke=OUT, sw=3)]
    out.append(place(staff, hand, sa))
    out += [path("M%g,%g L%g,%g" % (sh[0], sh[1], hand[0], hand[1]), stroke=OUT, sw=23),
            path("M%g,%g L%g,%g" % (sh[0], sh[1], hand[0], hand[1]), stroke=robe, sw=16),
            circle(hand[0], hand[1], 7, fill=bone, stroke=OUT, sw=3)]
    top = (hand[0] + 90 * S(sa), hand[1] - 90 * C(sa))
    if ph == "wind":
        out += [sparkle(top[0] + 22, top[1] - 10, 8, fill=green), sparkle(top[0] - 20, top[1] + 14, 6, fill=green),
                circle(top[0], top[1], 24, stroke=green, sw=3, op=0.6)]
    if ph == "strike":
        bx, by = top[0], top[1]
        out += [poly(jag(bx, by, 7, 24, 11, 0, 2), fill=green, stroke=OUT, sw=3, op=0.9),
                circle(bx, by, 9, fill="#ffffff", stroke=None)]
        out += speed_lines([((bx + 24, by - 8), (bx + 46, by - 14)), ((bx + 24, by + 8), (bx + 46, by + 14))], col=green)
    if ph == "follow":
        out += [sparkle(top[0] - 10, top[1] + 4, 8, fill=green)]
    return out


DRAW = {
    "Boss_Slime": slime, "Boss_Goblin": goblin, "Boss_Knight": dark_knight, "Boss_Dragon": dragon,
    "Boss_Trickster": trickster, "Boss_Mage": fire_mage, "Boss_Golem": golem, "Boss_Titan": titan,
    "Boss_Kraken": kraken, "Boss_Reaper": reaper, "Boss_Lich": lich,
}

# Badge colours of the gallery icons and where a hit lands on each body.
THEME = {
    "Boss_Slime": ("#c8f59a", "#3f9a45", (100, 140)),
    "Boss_Goblin": ("#e6d08a", "#7a8a2a", (104, 110)),
    "Boss_Knight": ("#b9a6e8", "#3a2c6a", (104, 120)),
    "Boss_Dragon": ("#ffb08a", "#b3262e", (104, 130)),
    "Boss_Trickster": ("#f2a6e6", "#6a2a9a", (108, 110)),
    "Boss_Mage": ("#ffd08a", "#c2411d", (106, 120)),
    "Boss_Golem": ("#c9d6e0", "#4a5a6a", (110, 130)),
    "Boss_Titan": ("#f0d2a8", "#8a5a36", (110, 110)),
    "Boss_Kraken": ("#9fe6ff", "#2a6aa8", (104, 110)),
    "Boss_Reaper": ("#a8f0dc", "#2a3048", (104, 100)),
    "Boss_Lich": ("#b8ffb0", "#1c3482", (108, 110)),
}


# Each figure's scale about its feet and sideways shift, so that every frame
# (leaning, swinging, breathing fire) stays inside the 220 px box.
FIT = {
    "Boss_Slime": (0.8, 0), "Boss_Goblin": (0.9, 2), "Boss_Knight": (0.88, 6), "Boss_Dragon": (0.8, 4),
    "Boss_Trickster": (0.86, 10), "Boss_Mage": (0.88, 14), "Boss_Golem": (0.92, 2), "Boss_Titan": (0.94, 2),
    "Boss_Kraken": (0.82, 3), "Boss_Reaper": (0.88, 14), "Boss_Lich": (0.88, 14),
}


def figure(d, name, fr):
    p = dict(POSE[fr])
    flash = p.get("flash", 0)
    grey = p.get("grey", 0)
    if flash:
        set_filters(fill=lambda c: mix(c, "#ffffff", flash), stroke=lambda c: mix(c, "#ffffff", flash * 0.35))
    elif grey:
        set_filters(fill=lambda c: desaturate(c, grey), stroke=lambda c: desaturate(c, grey))
    body = DRAW[name](d, p)
    set_filters()
    if flash:
        hx, hy = THEME[name][2]
        body += [poly(jag(hx, hy, 8, 30, 12, -10, 1), fill="#fff27a", stroke="#ff9a2e", sw=3, op=0.9),
                 poly(jag(hx, hy, 8, 16, 7, -30, 3), fill="#ffffff", stroke=None),
                 sparkle(hx - 34, hy - 30, 8), sparkle(hx + 30, hy + 26, 6)]
    sy = p["sy"]
    sx = 1 + (1 - sy) * 0.45
    k, fdx = FIT[name]
    tr = "translate(%g 0) %s" % (p["dx"] + fdx, about(FOOT[0], FOOT[1], p["lean"], sx * k, sy * k))
    return body, tr, p


def frame(name, fr):
    d = Doc(220, 220)
    body, tr, p = figure(d, name, fr)
    shadow_w = (70 if name not in ("Boss_Kraken", "Boss_Slime") else 92) * FIT[name][0]
    shadow = ellipse(FOOT[0] + p["dx"] * 0.5 + FIT[name][1], 210, shadow_w * (1 + (1 - p["sy"]) * 0.4), 8, fill="#000000", stroke=None,
                     op=0.28 * p.get("opacity", 1))
    ground = g(p["ground"], opacity=p.get("opacity")) if "ground" in p else None
    return d, [shadow, ground, g(body, transform=tr, opacity=p.get("opacity"))]


def icon(name):
    d = Doc(256, 256)
    light, dark, _ = THEME[name]
    body, tr, p = figure(d, name, "idle_0")
    # undo most of the in-frame fit so every boss fills its badge alike
    m = min(1.12, 0.98 / FIT[name][0])
    lift = "translate(%g 224) scale(%g) translate(%g %g)" % (128 - FIT[name][1] * m, m, -FOOT[0], -FOOT[1])
    out = [circle(128, 132, 116, fill="#000000", stroke=None, op=0.25),
           circle(128, 128, 116, fill=d.rad([(0, lighten(light, 0.45)), (0.55, light), (1, dark)], 0.5, 0.4, 0.7),
                  stroke=OUT, sw=6),
           circle(128, 128, 106, stroke="#ffffff", sw=3, op=0.35),
           ellipse(128, 226, 72, 9, fill="#000000", stroke=None, op=0.25),
           g(p.get("ground", []), transform=lift + " translate(112 0) scale(0.8 1) translate(-112 0)"),
           g(body, transform=lift + " " + tr)]
    return d, out

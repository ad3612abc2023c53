#!/usr/bin/env python3
"""Writes every sprite of the game as an SVG file under assets/, and the desktop icon as dist/icon.svg.

Usage: python3 tools/art/gen_art.py [OUT_DIR]   (default: the repository's assets/ and dist/;
                                                 with OUT_DIR the icon goes to OUT_DIR/icon.svg)
Only the Python standard library is used. The output is deterministic, so a
re-run over an unchanged script leaves the files byte-for-byte the same.
"""

import os
import sys

sys.dont_write_bytecode = True  # keep tools/art free of __pycache__
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import pieces  # noqa: E402
import bosses  # noqa: E402
import ui  # noqa: E402
import scene  # noqa: E402
import icon  # noqa: E402
from svgkit import set_filters  # noqa: E402


def sprites():
    """(resource path, builder) for every sprite the game names."""
    out = [
        ("Board/cell", pieces.board_cell),
        ("Board/frame", pieces.board_frame),
        ("Board/board_bg", pieces.board_bg),
        ("Icon/shitou", pieces.rock_cell),
    ]
    for n in range(1, 5):
        out.append(("Icon/Knight_%d" % n, lambda n=n: pieces.knight_icon(n)))
        for f in range(4):
            out.append(("Knight/Knight_%d/run_%d" % (n, f), lambda n=n, f=f: pieces.knight_run(n, f)))
    for name in bosses.BOSSES:
        out.append(("Icon/" + name, lambda name=name: bosses.icon(name)))
        for frame in bosses.FRAMES:
            out.append(("Boss/%s/%s" % (name, frame), lambda name=name, frame=frame: bosses.frame(name, frame)))
    for i in range(3):
        out.append(("Effect/hit_%d" % i, lambda i=i: pieces.hit(i)))
        out.append(("Effect/boom_%d" % i, lambda i=i: pieces.boom(i)))
    out += [
        ("Effect/fireball", pieces.fireball),
        ("Effect/stone", pieces.stone),
        ("Effect/spark", pieces.spark),
        ("Effect/chip", pieces.chip),
        ("Effect/shard", pieces.shard),
        ("Effect/ice", pieces.ice),
        ("Board/warn", pieces.warn_cell),
        ("Scene/background", scene.background),
        ("Scene/ground", scene.ground),
    ]
    for name in pieces.SHAPES:
        out.append(("icon_block/Block_" + name, lambda name=name: pieces.block_icon(name)))
    out += [
        ("Icon/powerIcon1", pieces.prop_bomb),
        ("Icon/powerIcon2", pieces.prop_freeze),
        ("Icon/powerIcon3", pieces.prop_slow),
        ("Icon/powerIcon4", pieces.prop_hammer),
    ]
    out += ui.sprites()
    return out


def write(build, dest):
    set_filters()
    doc, body = build()
    set_filters()
    os.makedirs(os.path.dirname(dest), exist_ok=True)
    with open(dest, "w", encoding="utf-8", newline="\n") as f:
        f.write(doc.render(body))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    repo = os.path.join(here, "..", "..")
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(repo, "assets")
    count = 0
    for rel, build in sprites():
        write(build, os.path.join(root, rel + ".svg"))
        count += 1
    print("wrote %d sprites under %s" % (count, os.path.normpath(root)))
    dest = os.path.join(root if len(sys.argv) > 1 else os.path.join(repo, "dist"), "icon.svg")
    write(icon.app_icon, dest)
    print("wrote the desktop icon %s" % os.path.normpath(dest))


if __name__ == "__main__":
    main()

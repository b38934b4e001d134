#!/usr/bin/env python3
"""Writes the three level tables of Twin Path as C++ sources in board/levels/.

Layouts are 14 rows of 12 cells; row 0 stays blank, so tiles and walls lie in
rows 1..13 and columns 1..12.  Every layout is drawn from a library of
parameterised figures (rings, diamonds, hearts, letters, spirals, islands ...)
and made symmetric (left-right mirror, up-down mirror over rows 1..13, or a
half turn about the centre).  Each level index gets a target tile count that
rises through the table with a small sawtooth inside every block of ten, and
a preferred figure family: compact solid figures first, outlines and pictures
in the middle, fragmented and scattered figures towards the end.

The relax table also gets walls, drawn from wall patterns that shape routes
(bars between chambers, rings with gates, pillars, brackets ...).  No wall may
close off a cell: every free cell and tile must join the board's outer ring
through cells without walls.  The board builds cells in scan order (rows from
the top, each row from the left) and stops once it has built the last tile,
so no wall may come after the last tile: such walls are dropped together with
their mirror images, and a pattern that loses too much that way is not used.

The board frame is drawn centred on screen, so every figure is moved to the
middle of the tile area: the free rows above and below it differ by one at
most, and so do the free columns left and right of it.

Two layouts of the second challenge set carry a capital 'X' in an empty cell;
the board reads it as empty, like any character other than 'x' and 'w'.
Entry 4 of the first challenge set has 13 rows instead of 14.

Run by hand from anywhere:  python3 tools/levelgen/levelgen.py
Options:  --show TABLE  print the layouts of one table as text instead of
writing files (TABLE is 0, C1 or R0);  --check  generate and print the
statistics without writing;  --out DIR  write the files into DIR instead of
board/levels/ (the build's check compares such a run with the committed files).

Only the standard library is used, and the seed is fixed, so a run always
writes the same files.
"""

import argparse
import math
import os
import random
import sys
from collections import Counter, namedtuple

SEED = 0x7417_2024

ROWS = 13          # tile rows 1..13 (row 0 of a layout is always blank)
COLS = 12          # tile columns 1..12
CELLS = [(r, c) for r in range(1, ROWS + 1) for c in range(1, COLS + 1)]
# Cell centres relative to the middle of the tile area: x = 0 lies between
# columns 6 and 7, y = 0 on row 7; y grows downwards.
XY = [(r, c, c - 6.5, r - 7.0) for (r, c) in CELLS]

MIN_DISTANCE = 6   # cells in which any two layouts must differ at least

# ---------------------------------------------------------------------------
# Opening layouts: the first entry of each table is fixed.

OPENING = {
    "LevelTable0": "ssssssssssss-ssssssssssss-ssssssssssss-sssss..sssss-ssss....ssss-"
                   "sss......sss-ss........ss-ss........ss-sss......sss-ssss....ssss-"
                   "sssss..sssss-ssssssssssss-ssssssssssss-ssssssssssss-z",
    "LevelTableC1": "............-....xxxx....-...xxxxxx...-..xx.xx.xx..-..x..xx..x..-"
                    "....xxxx....-...xx..xx...-..xx....xx..-..xx....xx..-..xx....xx..-"
                    "...xx..xx...-....xxxx....-.....xx.....-............-z",
    "LevelTableR0": "............-...x....x...-...xx..xx...-.x..xxxx..x.-..xx....xx..-"
                    "....xxxx....-.xxww..wwxx.-.xx......xx.-.xxww..wwxx.-....xxxx....-"
                    "..xx....xx..-.x..xxxx..x.-...xx..xx...-...x....x...-z",
}

# ---------------------------------------------------------------------------
# Symmetry


def _mirror_lr(p):
    return (p[0], COLS + 1 - p[1])


def _mirror_ud(p):
    return (ROWS + 1 - p[0], p[1])


def _half_turn(p):
    return (ROWS + 1 - p[0], COLS + 1 - p[1])


OPS = {"lr": _mirror_lr, "ud": _mirror_ud, "rot": _half_turn}
LR = ("lr",)
UD = ("ud",)
ROT = ("rot",)
BOTH = ("lr", "ud", "rot")


def symmetrize(cells, syms):
    out = set(cells)
    for _ in range(2):
        for s in syms:
            out |= {OPS[s](p) for p in out}
    return frozenset(out)


def symmetries_of(cells):
    return [s for s, op in OPS.items() if all(op(p) in cells for p in cells)]


def common_syms(a, b):
    both = tuple(s for s in a if s in b)
    return both


# ---------------------------------------------------------------------------
# Cell-set helpers

ALL = frozenset(CELLS)


def raster(pred):
    return frozenset((r, c) for r, c, x, y in XY if pred(x, y))


def neighbours4(p):
    r, c = p
    return ((r - 1, c), (r + 1, c), (r, c - 1), (r, c + 1))


def neighbours8(p):
    r, c = p
    return tuple((r + dr, c + dc) for dr in (-1, 0, 1) for dc in (-1, 0, 1)
                 if dr or dc)


def dilate(cells, steps=1, eight=True):
    out = set(cells)
    nb = neighbours8 if eight else neighbours4
    for _ in range(steps):
        out |= {q for p in out for q in nb(p) if q in ALL}
    return frozenset(out)


def outline(cells, eight=False):
    """Cells of the set that touch a cell outside it."""
    nb = neighbours8 if eight else neighbours4
    return frozenset(p for p in cells if any(q not in cells for q in nb(p)))


def outside_reach(blocked):
    """Cells not in `blocked` that join the outer ring through cells not in `blocked`."""
    seen = set()
    stack = [p for p in CELLS
             if p not in blocked and (p[0] in (1, ROWS) or p[1] in (1, COLS))]
    seen.update(stack)
    while stack:
        p = stack.pop()
        for q in neighbours4(p):
            if q in ALL and q not in blocked and q not in seen:
                seen.add(q)
                stack.append(q)
    return seen


def enclosed_holes(tiles):
    """Empty cells that tiles cut off from the outer ring."""
    reach = outside_reach(tiles)
    return frozenset(p for p in CELLS if p not in tiles and p not in reach)


def components(cells):
    left = set(cells)
    n = 0
    while left:
        n += 1
        stack = [left.pop()]
        while stack:
            p = stack.pop()
            for q in neighbours4(p):
                if q in left:
                    left.remove(q)
                    stack.append(q)
    return n


def shift(cells, dr, dc):
    return frozenset((r + dr, c + dc) for r, c in cells)


def margins(cells):
    """Free rows above and below, free columns left and right of the cells."""
    rows = [p[0] for p in cells]
    cols = [p[1] for p in cells]
    return min(rows) - 1, ROWS - max(rows), min(cols) - 1, COLS - max(cols)


def is_centred(cells):
    top, bottom, left, right = margins(cells)
    return abs(top - bottom) <= 1 and abs(left - right) <= 1


def centre(tiles, walls=frozenset()):
    """Moves tiles and walls together so that their bounding box sits in the
    middle of the frame; the board frame is drawn centred on screen, so a
    figure that hugs one side looks lopsided.  A figure mirrored left-right
    (or up-down) is already centred across (or along) that axis, so only the
    other axis moves and the symmetry is kept."""
    cells = tiles | walls
    if not cells:
        return tiles, walls
    top, bottom, left, right = margins(cells)
    dr, dc = int((bottom - top) / 2), int((right - left) / 2)
    if not dr and not dc:
        return tiles, walls
    return shift(tiles, dr, dc), shift(walls, dr, dc)


def layout_syms(tiles, walls):
    """Symmetries that map tiles onto tiles and walls onto walls."""
    return tuple(s for s in symmetries_of(tiles) if s in symmetries_of(walls))


def walls_after_last_tile(tiles, walls):
    """Walls the board never builds: it builds cells in scan order (rows from
    the top, each row from the left) and stops once the last tile is built.
    Cells are (row, column) pairs, so tuple order is scan order."""
    if not tiles:
        return walls
    last = max(tiles)
    return frozenset(p for p in walls if p > last)


def trim_trailing_walls(tiles, walls):
    """Drops the walls after the last tile together with their mirror images,
    so the layout keeps its symmetry."""
    late = walls_after_last_tile(tiles, walls)
    if not late:
        return walls
    return walls - symmetrize(late, layout_syms(tiles, walls))


def fold_x(x):
    """Column distance from the middle, 0..5 (columns 6 and 7 are both 0)."""
    return int(abs(x) - 0.5)


def fold_y(y):
    return int(abs(y))


# ---------------------------------------------------------------------------
# Distance-like metrics: a value of 1 marks the edge of the figure.


def metric(kind, a, b):
    a = max(a, 0.05)
    b = max(b, 0.05)
    if kind == "diamond":
        return lambda x, y: abs(x) / a + abs(y) / b
    if kind == "oval":
        return lambda x, y: math.hypot(x / a, y / b)
    if kind == "block":
        return lambda x, y: max(abs(x) / a, abs(y) / b)
    if kind == "octagon":
        return lambda x, y: max(abs(x) / a, abs(y) / b, (abs(x) / a + abs(y) / b) / 1.45)
    if kind == "hexagon":
        return lambda x, y: max(abs(x) / a, 0.5 * abs(x) / a + abs(y) / b)
    if kind == "lozenge":
        return lambda x, y: max(abs(y) / b, 0.5 * abs(y) / b + abs(x) / a)
    raise ValueError(kind)


METRICS = ("diamond", "oval", "block", "octagon", "hexagon", "lozenge")


def inside(kind, a, b):
    m = metric(kind, a, b)
    return lambda x, y: m(x, y) <= 1.0


def seg_dist(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    ll = dx * dx + dy * dy
    t = 0.0 if ll == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / ll))
    return math.hypot(px - ax - t * dx, py - ay - t * dy)


def strokes(segments, a, b, t, dx=0.0, dy=0.0):
    """Figure drawn with pen width 2t along segments given in a [-1, 1] box."""
    segs = [(ax * a + dx, ay * b + dy, bx * a + dx, by * b + dy)
            for (ax, ay, bx, by) in segments]
    return raster(lambda x, y: any(seg_dist(x, y, *s) <= t for s in segs))


# ---------------------------------------------------------------------------
# Figure library.  Every family draws one figure with random parameters and
# returns Figure(name, tier, cells, syms).  Tier 0: compact solid figures,
# tier 1: outlines and pictures, tier 2: fragmented or scattered figures.

Figure = namedtuple("Figure", "name tier cells syms")


def fam_blob(rng):
    kind = rng.choice(METRICS)
    a, b = rng.uniform(1.8, 6.3), rng.uniform(1.8, 6.9)
    return Figure(kind, 0, raster(inside(kind, a, b)), BOTH)


def fam_rings(rng):
    kind = rng.choice(METRICS)
    a, b = rng.uniform(3.0, 6.4), rng.uniform(3.0, 7.0)
    bands = rng.choice((1, 1, 2, 2, 3))
    widths = []
    for _ in range(bands * 2):
        widths.append(rng.choice((1.0, 1.0, 1.5, 2.0)))
    core = rng.random() < 0.5
    m_outer = metric(kind, a, b)

    def pred(x, y):
        if m_outer(x, y) > 1.0:
            return False
        off, fill = 0.0, True
        for w in widths:
            off += w
            if a - off <= 0.3 or b - off <= 0.3 or metric(kind, a - off, b - off)(x, y) > 1.0:
                return fill
            fill = not fill
        return core
    name = {1: "ring", 2: "double ring", 3: "target"}[bands]
    return Figure(kind + " " + name, 1 if bands < 3 else 2, raster(pred), BOTH)


def fam_gated_rings(rng):
    f = fam_rings(rng)
    gx = rng.choice((0.0, 1.0, 2.0))
    gy = rng.choice((0.0, 0.5, 1.5)) if gx else rng.choice((0.5, 1.5))
    diag = rng.random() < 0.3
    cells = frozenset(p for p in f.cells
                      if not (abs(p[1] - 6.5) < gx or abs(p[0] - 7) < gy
                              or (diag and abs(abs(p[1] - 6.5) - abs(p[0] - 7)) < 0.6)))
    return Figure(f.name.replace("ring", "broken ring").replace("target", "broken target"),
                  2, cells, BOTH)


def fam_cross(rng):
    wv = rng.choice((1.0, 2.0))            # half width of the upright bar: 2 or 4 columns
    wh = rng.choice((0.0, 1.0, 1.0, 2.0))  # half height of the cross bar: 1, 3 or 5 rows
    lv, lh = rng.uniform(2.5, 6.2), rng.uniform(2.5, 5.8)
    cells = raster(lambda x, y: (abs(x) <= wv and abs(y) <= lv) or (abs(y) <= wh and abs(x) <= lh))
    tier = 0
    if rng.random() < 0.35:
        cells = outline(cells, eight=True)
        tier = 1
    return Figure("cross" if tier == 0 else "cross outline", tier, cells, BOTH)


def fam_cross_ends(rng):
    """A cross whose arms end in bars."""
    w = rng.choice((0.5, 1.0))
    ly, lx = rng.uniform(4.0, 6.2), rng.uniform(3.5, 5.8)
    cap = rng.uniform(1.5, 3.6)
    t = rng.choice((0.5, 1.0))

    def pred(x, y):
        ax, ay = abs(x), abs(y)
        arms = (ax <= w + 0.01 and ay <= ly) or (ay <= w and ax <= lx)
        caps = (ly - t <= ay <= ly and ax <= cap) or (lx - t - 0.5 <= ax <= lx and ay <= cap)
        return arms or caps
    return Figure("capped cross", 1, raster(pred), BOTH)


def fam_saltire(rng):
    k = rng.uniform(0.6, 1.25)
    w = rng.uniform(0.45, 1.4)
    h = rng.uniform(3.5, 6.2)
    cells = raster(lambda x, y: abs(abs(x) - 0.5 - k * abs(y)) <= w and abs(y) <= h and abs(x) <= 5.5)
    return Figure("saltire", 1, cells, BOTH)


def _heart(sx, sy, y0):
    def pred(x, y):
        u = x / sx
        v = -(y - y0) / sy
        return (u * u + v * v - 1.0) ** 3 - u * u * v ** 3 <= 0.0
    return pred


def fam_heart(rng):
    sx, sy, y0 = rng.uniform(3.8, 5.6), rng.uniform(4.0, 5.8), rng.uniform(-1.0, 0.5)
    cells = raster(_heart(sx, sy, y0))
    hollow = rng.random() < 0.45
    if hollow:
        inner = raster(_heart(sx - rng.uniform(1.5, 2.6), sy - rng.uniform(1.5, 2.6), y0 + 0.3))
        cells = cells - inner
    return Figure("heart outline" if hollow else "heart", 1, cells, LR)


def fam_star(rng):
    n = rng.choice((4, 5, 5, 6, 8))
    big = rng.uniform(4.0, 7.2)
    inner = rng.uniform(0.32, 0.62)
    sharp = rng.uniform(1.0, 2.5)
    ky = rng.uniform(0.85, 1.1)
    hole = rng.uniform(1.0, 2.2) if rng.random() < 0.3 else 0.0
    theta0 = -math.pi / 2

    def pred(x, y):
        rho = math.hypot(x, y * ky)
        if rho <= hole:
            return False
        th = math.atan2(y * ky, x)
        edge = big * (inner + (1 - inner) * abs(math.cos(n * (th - theta0) / 2)) ** sharp)
        return rho <= edge
    syms = BOTH if n in (4, 6, 8) else LR
    return Figure("%d-point star" % n, 1, raster(pred), syms)


def fam_flower(rng):
    n = rng.choice((4, 6, 8))
    big = rng.uniform(3.8, 6.8)
    base = rng.uniform(0.15, 0.45)
    hole = rng.uniform(0.8, 1.8) if rng.random() < 0.5 else 0.0
    rot = rng.choice((0.0, math.pi / n))

    def pred(x, y):
        rho = math.hypot(x, y)
        if rho <= hole:
            return False
        th = math.atan2(y, x)
        return rho <= big * (base + (1 - base) * abs(math.cos(n * (th - rot) / 2)))
    return Figure("flower", 1, raster(pred), BOTH)


def fam_arrow(rng):
    direction = rng.choice(("up", "down", "left", "right", "both ways", "both ways across"))
    along = 6.0 if direction in ("up", "down", "both ways") else 5.5
    across = 5.5 if along == 6.0 else 6.0
    hw = rng.uniform(2.5, across)
    hl = rng.uniform(2.5, 5.0)
    sw = rng.choice((0.5, 1.0, 1.0, 2.0))
    length = rng.uniform(along - 1.5, along)

    def local(u, v):
        # u runs from the tip (u = -length) back along the arrow, v across it.
        if direction in ("both ways", "both ways across"):
            u = -abs(u)
        tip = -length
        if tip <= u <= tip + hl:
            return abs(v) <= 0.5 + (u - tip) * (hw - 0.5) / hl
        return tip + hl < u <= length and abs(v) <= sw

    if direction == "up":
        pred, syms = (lambda x, y: local(y, x)), LR
    elif direction == "down":
        pred, syms = (lambda x, y: local(-y, x)), LR
    elif direction == "left":
        pred, syms = (lambda x, y: local(x, y)), UD
    elif direction == "right":
        pred, syms = (lambda x, y: local(-x, y)), UD
    elif direction == "both ways":
        pred, syms = (lambda x, y: local(y, x)), BOTH
    else:
        pred, syms = (lambda x, y: local(x, y)), BOTH
    return Figure("arrow " + direction, 1, raster(pred), syms)


def fam_chevrons(rng):
    k = rng.uniform(0.5, 1.1)
    w = rng.choice((0.5, 0.5, 1.0))
    gap = rng.choice((3.0, 3.5, 4.0, 5.0))
    a = rng.uniform(3.5, 5.5)
    flip = rng.choice((1, -1))
    count = rng.choice((2, 3, 4))
    start = -6.0 + rng.uniform(0.0, 2.0)

    def pred(x, y):
        if abs(x) > a:
            return False
        base = flip * (y - k * (abs(x) - 0.5)) if flip > 0 else -(y + k * (abs(x) - 0.5))
        for i in range(count):
            if abs(base - (start + i * gap)) <= w:
                return True
        return False
    return Figure("chevrons", 2, raster(pred), LR)


def fam_pyramid(rng):
    top = rng.uniform(-6.0, -3.0)
    bottom = rng.uniform(3.0, 6.0)
    w0 = rng.choice((0.5, 1.0, 1.5))
    slope = rng.uniform(0.45, 1.1)
    step = rng.choice((1, 2))
    inverted = rng.random() < 0.35

    def pred(x, y):
        if inverted:
            y = -y
        if not top <= y <= bottom:
            return False
        k = math.floor((y - top) / step) * step
        return abs(x) <= w0 + k * slope
    cells = raster(pred)
    tier, name = 0, "pyramid"
    if rng.random() < 0.3:
        cells = outline(cells, eight=True)
        tier, name = 1, "pyramid outline"
    return Figure(name, tier, cells, LR)


def fam_hourglass(rng):
    w0 = rng.choice((0.5, 1.0, 1.5))
    k = rng.uniform(0.5, 1.2)
    h = rng.uniform(3.5, 6.2)
    across = rng.random() < 0.5
    if across:
        pred = lambda x, y: abs(x) <= 5.6 and abs(y) <= w0 - 0.5 + k * abs(x) and abs(y) <= h
        name = "bow tie"
    else:
        pred = lambda x, y: abs(y) <= h and abs(x) <= w0 + k * abs(y)
        name = "hourglass"
    cells = raster(pred)
    tier = 0
    if rng.random() < 0.3:
        cells = outline(cells, eight=True)
        tier = 1
        name += " outline"
    return Figure(name, tier, cells, BOTH)


def fam_butterfly(rng):
    dx1, dy1 = rng.uniform(2.2, 3.6), rng.uniform(1.5, 3.2)
    ax1, ay1 = rng.uniform(1.8, 3.0), rng.uniform(1.6, 2.8)
    dx2, dy2 = rng.uniform(1.6, 3.0), rng.uniform(1.5, 3.2)
    ax2, ay2 = rng.uniform(1.3, 2.4), rng.uniform(1.3, 2.4)
    body = rng.uniform(2.0, 5.0)
    antennae = rng.random() < 0.6

    def pred(x, y):
        ax = abs(x)
        if math.hypot((ax - dx1) / ax1, (y + dy1) / ay1) <= 1.0:
            return True
        if math.hypot((ax - dx2) / ax2, (y - dy2) / ay2) <= 1.0:
            return True
        if ax <= 0.5 and abs(y) <= body:
            return True
        if antennae and y < -body and abs(ax - 0.5 - (-body - y) * 0.7) < 0.5 and y >= -6:
            return True
        return False
    return Figure("butterfly", 1, raster(pred), LR)


# Segment lengths of one arm of a square double spiral that starts on the
# right-hand cell of the centre pair and heads right.  Each keeps a one-cell
# lane between the two arms all the way out.
SPIRAL_ARMS = ((1, 2, 5, 6, 9, 10, 13), (1, 3, 5, 8, 9, 12), (1, 2, 5, 7, 9, 12))
STEPS = ((0, 1), (1, 0), (0, -1), (-1, 0))   # right, down, left, up


def spiral_arm(lengths, turn, cells):
    """The first `cells` cells of one arm, clipped to the tile area."""
    p, d = (7, 7), 0
    out = [p]
    for n in lengths:
        for _ in range(n):
            p = (p[0] + STEPS[d][0], p[1] + STEPS[d][1])
            if p not in ALL or len(out) >= cells:
                return out
            out.append(p)
        d = (d + turn) % 4
    return out


def fam_spiral(rng):
    """Two interlocked square arms, each the half turn of the other."""
    lengths = rng.choice(SPIRAL_ARMS)
    turn = rng.choice((1, -1))
    arm = spiral_arm(lengths, turn, rng.randint(14, 45))
    return Figure("double spiral", 2, frozenset(arm), ROT)


def fam_checker_bands(rng):
    kind = rng.choice(METRICS)
    a, b = rng.uniform(3.5, 6.5), rng.uniform(3.5, 7.0)
    bh = rng.choice((1, 2, 3))
    both = rng.random() < 0.5
    styles = rng.choice((("solid", "checker"), ("checker", "empty"), ("solid", "empty", "checker", "empty")))
    coarse = rng.random() < 0.4
    m = metric(kind, a, b)

    def pred(x, y):
        if m(x, y) > 1.0:
            return False
        fy = fold_y(y) if both else int(y + 6)
        style = styles[(fy // bh) % len(styles)]
        if style == "solid":
            return True
        if style == "empty":
            return False
        fx = fold_x(x)
        if coarse:
            return (fx // 2 + fy // 2) % 2 == 0
        return (fx + fy) % 2 == 0
    return Figure("checker bands", 2, raster(pred), BOTH if both else LR)


def fam_stripes(rng):
    kind = rng.choice(METRICS)
    a, b = rng.uniform(3.5, 6.5), rng.uniform(3.5, 7.0)
    period = rng.choice((2, 3, 3, 4))
    thick = rng.randint(1, period - 1)
    across = rng.random() < 0.5
    off = rng.randint(0, period - 1)
    m = metric(kind, a, b)

    def pred(x, y):
        if m(x, y) > 1.0:
            return False
        if across:
            return (fold_y(y) + off) % period < thick
        return (fold_x(x) + off) % period < thick
    return Figure(kind + (" in bands" if across else " in columns"), 2, raster(pred), BOTH)


def fam_lattice(rng):
    kind = rng.choice(METRICS)
    a, b = rng.uniform(4.0, 6.5), rng.uniform(4.5, 7.0)
    sx, sy = rng.choice((2, 3)), rng.choice((2, 3))
    ox, oy = rng.randint(0, sx - 1), rng.randint(0, sy - 1)
    m = metric(kind, a, b)

    def pred(x, y):
        if m(x, y) > 1.0:
            return False
        return (fold_x(x) + ox) % sx == 0 or (fold_y(y) + oy) % sy == 0
    return Figure(kind + " lattice", 2, raster(pred), BOTH)


def fam_islands(rng):
    kind = rng.choice(METRICS)
    a, b = rng.uniform(4.0, 6.8), rng.uniform(4.0, 7.2)
    bw, bh = rng.choice((1, 2, 2)), rng.choice((1, 2, 2))
    sx, sy = bw + rng.choice((1, 1, 2)), bh + rng.choice((1, 1, 2))
    ox, oy = rng.randint(0, sx - 1), rng.randint(0, sy - 1)
    stagger = rng.random() < 0.4
    both = rng.random() < 0.6
    m = metric(kind, a, b)

    def pred(x, y):
        if m(x, y) > 1.0:
            return False
        fy = fold_y(y) if both else int(y + 6)
        fx = fold_x(x)
        if stagger and ((fy + oy) // sy) % 2:
            fx += sx // 2 + 1
        return (fx + ox) % sx < bw and (fy + oy) % sy < bh
    return Figure("islands", 2, raster(pred), BOTH if both else LR)


def fam_perforated(rng):
    kind = rng.choice(METRICS)
    a, b = rng.uniform(4.5, 6.8), rng.uniform(4.5, 7.2)
    sx, sy = rng.choice((2, 3, 4)), rng.choice((2, 3, 4))
    ox, oy = rng.randint(0, sx - 1), rng.randint(0, sy - 1)
    slot = rng.choice((1, 1, 2))
    m = metric(kind, a, b)

    def pred(x, y):
        if m(x, y) > 1.0:
            return False
        fx, fy = fold_x(x), fold_y(y)
        return not ((fx + ox) % sx == 0 and (fy + oy) % sy < slot)
    return Figure("perforated " + kind, 2, raster(pred), BOTH)


LETTERS = {
    # Strokes in a box from (-1, -1) (top left) to (1, 1) (bottom right).
    "A": ([(0, -1, -1, 1), (0, -1, 1, 1), (-0.55, 0.25, 0.55, 0.25)], LR),
    "H": ([(-1, -1, -1, 1), (1, -1, 1, 1), (-1, 0, 1, 0)], BOTH),
    "I": ([(-1, -1, 1, -1), (0, -1, 0, 1), (-1, 1, 1, 1)], BOTH),
    "M": ([(-1, 1, -1, -1), (-1, -1, 0, 0.3), (0, 0.3, 1, -1), (1, -1, 1, 1)], LR),
    "O": ([(-1, -1, 1, -1), (1, -1, 1, 1), (1, 1, -1, 1), (-1, 1, -1, -1)], BOTH),
    "T": ([(-1, -1, 1, -1), (0, -1, 0, 1)], LR),
    "U": ([(-1, -1, -1, 1), (-1, 1, 1, 1), (1, 1, 1, -1)], LR),
    "V": ([(-1, -1, 0, 1), (0, 1, 1, -1)], LR),
    "W": ([(-1, -1, -0.5, 1), (-0.5, 1, 0, -0.2), (0, -0.2, 0.5, 1), (0.5, 1, 1, -1)], LR),
    "X": ([(-1, -1, 1, 1), (-1, 1, 1, -1)], BOTH),
    "Y": ([(-1, -1, 0, 0), (1, -1, 0, 0), (0, 0, 0, 1)], LR),
    "N": ([(-1, 1, -1, -1), (-1, -1, 1, 1), (1, 1, 1, -1)], ROT),
    "Z": ([(-1, -1, 1, -1), (1, -1, -1, 1), (-1, 1, 1, 1)], ROT),
    "S": ([(1, -1, -1, -1), (-1, -1, -1, 0), (-1, 0, 1, 0), (1, 0, 1, 1), (1, 1, -1, 1)], ROT),
    "E": ([(-1, -1, -1, 1), (-1, -1, 1, -1), (-1, 0, 0.6, 0), (-1, 1, 1, 1)], UD),
    "C": ([(1, -1, -1, -1), (-1, -1, -1, 1), (-1, 1, 1, 1)], UD),
    "K": ([(-1, -1, -1, 1), (-1, 0, 1, -1), (-1, 0, 1, 1)], UD),
    "D": ([(-1, -1, -1, 1), (-1, -1, 0.4, -1), (0.4, -1, 1, -0.4), (1, -0.4, 1, 0.4),
           (1, 0.4, 0.4, 1), (0.4, 1, -1, 1)], UD),
}


def fam_letter(rng):
    ch = rng.choice(sorted(LETTERS))
    segs, syms = LETTERS[ch]
    a, b = rng.uniform(3.2, 5.0), rng.uniform(4.0, 5.6)
    t = rng.uniform(0.55, 1.3)
    return Figure("letter " + ch, 1, strokes(segs, a, b, t), syms)


def fam_tree(rng):
    tiers = rng.choice((2, 3, 3))
    top = rng.uniform(-6.0, -5.0)
    trunk = rng.uniform(1.5, 3.0)
    tw = rng.choice((0.5, 1.0))
    height = (12.0 - trunk - (top + 6.0)) / tiers
    widest = rng.uniform(3.5, 5.5)

    def pred(x, y):
        if y > top + tiers * height:
            return abs(x) <= tw and y <= 6.0
        if y < top:
            return False
        i = int((y - top) // height)
        frac = (y - top - i * height) / height
        w = (0.5 + (widest - 0.5) * (i + 1) / tiers) * (0.45 + 0.55 * frac)
        return abs(x) <= max(0.5, w)
    return Figure("fir tree", 1, raster(pred), LR)


def fam_moon(rng):
    big = rng.uniform(3.8, 6.5)
    small = big * rng.uniform(0.75, 1.0)
    shift = rng.uniform(1.5, 3.5)
    pair = rng.random() < 0.45
    if pair:
        # Two crescents back to back, horns pointing outwards.
        r1 = rng.uniform(2.6, 3.4)
        r2 = r1 * rng.uniform(0.75, 1.0)
        cx = r1 - rng.uniform(0.0, 0.8)
        s = rng.uniform(1.2, 2.2)
        ky = rng.uniform(0.55, 0.75)

        def pred(x, y):
            ax = abs(x)
            return (math.hypot(ax - cx, y * ky) <= r1 and
                    math.hypot(ax - cx - s, y * ky) > r2)
        return Figure("twin crescents", 1, raster(pred), BOTH)
    face = rng.choice((1, -1))
    cx = -face * 1.0
    pred = lambda x, y: (math.hypot(x - cx, y) <= big and math.hypot(x - cx - face * shift, y) > small)
    return Figure("crescent", 1, raster(pred), UD)


def fam_face(rng):
    big = rng.uniform(5.0, 6.6)
    ring = rng.choice((1.0, 1.5))
    eye_dx, eye_dy = rng.uniform(1.5, 2.5), rng.uniform(-2.6, -1.4)
    eye = rng.uniform(0.6, 1.2)
    mouth_r = rng.uniform(2.0, 3.2)
    mouth_w = rng.uniform(0.4, 0.8)
    solid_eyes = rng.random() < 0.7

    def pred(x, y):
        rho = math.hypot(x, y * 0.95)
        if big - ring <= rho <= big:
            return True
        d = math.hypot(abs(x) - eye_dx, y - eye_dy)
        if d <= eye and (solid_eyes or d > eye - 0.7):
            return True
        if y > 0.4 and abs(math.hypot(x, y - 0.2) - mouth_r) <= mouth_w:
            return True
        return False
    return Figure("face", 1, raster(pred), LR)


def fam_crown(rng):
    base_top = rng.uniform(1.0, 3.0)
    base_bot = rng.uniform(4.0, 6.0)
    spikes = rng.choice((2, 3))
    spike_top = rng.uniform(-6.0, -3.5)
    a = rng.uniform(4.0, 5.6)
    gems = rng.random() < 0.5

    def pred(x, y):
        ax = abs(x)
        if ax > a:
            return False
        if base_top <= y <= base_bot:
            if gems and abs(y - (base_top + base_bot) / 2) < 0.6 and fold_x(x) % 2 == 1:
                return False
            return True
        if spike_top <= y < base_top:
            # saw teeth: points at ax = 0 and a, valleys between
            period = a / (spikes - 0.5)
            phase = (ax % period) / period
            tooth = abs(phase - 0.5) * 2 if spikes == 3 else 1 - abs(phase - 0.5) * 2
            h = base_top - (base_top - spike_top) * (1 - tooth)
            return y >= h
        return False
    return Figure("crown", 1, raster(pred), LR)


def fam_house(rng):
    roof_top = rng.uniform(-6.0, -4.5)
    eave = rng.uniform(-1.5, 0.5)
    wall = rng.uniform(3.0, 5.0)
    bottom = rng.uniform(4.5, 6.0)
    door = rng.choice((0.0, 1.0))
    windows = rng.random() < 0.6

    def pred(x, y):
        ax = abs(x)
        if roof_top <= y < eave:
            return ax <= 0.5 + (y - roof_top) * (wall + 1.0) / (eave - roof_top)
        if eave <= y <= bottom:
            if ax > wall:
                return False
            if door and ax <= door and y >= bottom - 2.5:
                return False
            if windows and 1.5 <= ax <= 3.0 and eave + 1.0 <= y <= eave + 2.0:
                return False
            return True
        return False
    return Figure("house", 1, raster(pred), LR)


def fam_arch(rng):
    big = rng.uniform(4.0, 5.6)
    t = rng.choice((1.5, 2.0, 2.5))
    cy = rng.uniform(-1.0, 1.0)
    legs = rng.uniform(4.0, 6.0)

    def pred(x, y):
        if y <= cy:
            return big - t <= math.hypot(x, (y - cy) * 1.1) <= big
        return y <= legs and big - t <= abs(x) <= big
    return Figure("arch", 1, raster(pred), LR)


def fam_twins(rng):
    kind = rng.choice(METRICS)
    r = rng.uniform(1.6, 3.5)
    rb = r * rng.uniform(0.8, 1.25)
    hollow = rng.random() < 0.4
    mode = rng.choice(("pair", "stack", "four", "diagonal"))
    dx, dy = rng.uniform(2.3, 3.8), rng.uniform(2.5, 4.2)
    centres = {"pair": [(dx, 0), (-dx, 0)], "stack": [(0, dy), (0, -dy)],
               "four": [(dx, dy), (-dx, dy), (dx, -dy), (-dx, -dy)],
               "diagonal": [(dx, -dy), (-dx, dy)]}[mode]
    m = metric(kind, r, rb)
    mi = metric(kind, r - 1.1, rb - 1.1)

    def pred(x, y):
        for cx, cy in centres:
            if m(x - cx, y - cy) <= 1.0 and not (hollow and mi(x - cx, y - cy) <= 1.0):
                return True
        return False
    syms = ROT if mode == "diagonal" else BOTH
    tier = 2 if mode in ("four", "diagonal") else 1
    return Figure({"pair": "twin ", "stack": "stacked ", "four": "four ",
                   "diagonal": "diagonal "}[mode] + kind + ("s" if not hollow else " rings"),
                  tier, raster(pred), syms)


def fam_corners(rng):
    length = rng.uniform(2.0, 4.5)
    t = rng.choice((1.0, 1.0, 2.0))
    ax0, ay0 = rng.uniform(4.5, 5.6), rng.uniform(5.0, 6.1)
    inner = rng.choice(METRICS)
    ia, ib = rng.uniform(1.5, 3.5), rng.uniform(1.5, 4.0)
    m = metric(inner, ia, ib)

    def pred(x, y):
        ax, ay = abs(x), abs(y)
        if ax <= ax0 and ay <= ay0:
            if (ax > ax0 - t and ay > ay0 - length) or (ay > ay0 - t and ax > ax0 - length):
                return True
        return m(x, y) <= 1.0
    return Figure("corner brackets around " + inner, 2, raster(pred), BOTH)


def fam_windmill(rng):
    """Four triangular sails around the centre, each pair a half turn apart."""
    s = rng.uniform(0.6, 1.3)
    a, b = rng.uniform(3.5, 6.0), rng.uniform(3.5, 6.5)
    hub = rng.choice((0.0, 0.0, 1.0, 1.5))
    flip = rng.choice((1, -1))

    def pred(x, y):
        x *= flip
        if abs(x) > a or abs(y) > b:
            return False
        if max(abs(x), abs(y)) <= hub:
            return True
        return ((x > 0 and -x * s <= y <= 0) or (x < 0 and 0 <= y <= -x * s) or
                (y > 0 and 0 <= x <= y * s) or (y < 0 and y * s <= x <= 0))
    return Figure("windmill", 2, raster(pred), ROT)


def fam_waves(rng):
    lam = rng.choice((6.0, 7.0, 8.0, 11.0))
    amp = rng.uniform(0.8, min(2.4, lam / 4.5))     # gentle enough to read as a line
    w = rng.choice((0.4, 0.4, 0.9))
    gap = rng.uniform(3.5, 4.5)
    lines = rng.choice((2, 3, 4))
    tri = rng.random() < 0.4
    a = rng.uniform(4.5, 5.6)
    mirror = rng.random() < 0.5   # cosine waves mirror left-right, sine waves turn over

    def wave(x):
        ph = 2 * math.pi * x / lam + (math.pi / 2 if mirror else 0.0)
        if tri:
            return amp * (2 / math.pi) * math.asin(math.sin(ph))
        return amp * math.sin(ph)

    def band(x):
        ys = [wave(x - 0.5), wave(x), wave(x + 0.5)]
        return min(ys) - w, max(ys) + w
    # Keep at least one free row between neighbouring lines in every column.
    widest = max(hi - lo for lo, hi in (band(k + 0.5) for k in range(-6, 6)))
    gap = max(gap, widest + 1.6)
    offsets = [(i - (lines - 1) / 2.0) * gap for i in range(lines)]

    def pred(x, y):
        if abs(x) > a:
            return False
        # Each column covers the wave over its whole width, so lines never break.
        lo, hi = band(x)
        return any(lo <= y - o <= hi for o in offsets)
    return Figure("zigzag" if tri else "waves", 2, raster(pred), LR if mirror else ROT)


def fam_xor(rng):
    k1, k2 = rng.sample(METRICS, 2)
    a1, b1 = rng.uniform(3.0, 6.4), rng.uniform(3.0, 7.0)
    a2, b2 = rng.uniform(2.0, 6.0), rng.uniform(2.0, 6.5)
    c1 = raster(inside(k1, a1, b1))
    c2 = raster(inside(k2, a2, b2))
    return Figure(k1 + " crossed with " + k2, 2, c1 ^ c2, BOTH)


def fam_framed(rng):
    """An outline frame with a smaller figure inside it."""
    kind = rng.choice(METRICS)
    a, b = rng.uniform(4.8, 6.4), rng.uniform(5.3, 7.0)
    frame = raster(inside(kind, a, b)) - raster(inside(kind, a - 1.0, b - 1.0))
    for _ in range(12):
        inner = rng.choice((fam_blob, fam_cross, fam_star, fam_letter, fam_saltire, fam_hourglass))(rng)
        cells = inner.cells & raster(inside(kind, a - 2.0, b - 2.0))
        syms = common_syms(BOTH, inner.syms)
        if cells and syms:
            return Figure(inner.name + (" in an " if kind[0] in "aeiou" else " in a ") + kind + " frame", 2, frame | cells, syms)
    return None


def fam_sliced(rng):
    """A solid or outline figure cut into pieces by thin empty lines."""
    base = rng.choice((fam_blob, fam_heart, fam_star, fam_pyramid, fam_flower, fam_hourglass))(rng)
    period = rng.choice((3, 4, 5))
    across = rng.random() < 0.5
    off = rng.randint(0, period - 1)
    if across:
        if "ud" in base.syms or "rot" in base.syms:
            cut = lambda p: (abs(p[0] - 7) + off) % period == 0
        else:
            cut = lambda p: (p[0] + off) % period == 0
    else:
        cut = lambda p: (fold_x(p[1] - 6.5) + off) % period == 0
    cells = frozenset(p for p in base.cells if not cut(p))
    return Figure("sliced " + base.name, 2, cells, base.syms)


FAMILIES = [
    # (function, tier it usually lands in)
    (fam_blob, 0), (fam_cross, 0), (fam_pyramid, 0), (fam_hourglass, 0),
    (fam_rings, 1), (fam_cross_ends, 1), (fam_saltire, 1), (fam_heart, 1),
    (fam_star, 1), (fam_flower, 1), (fam_arrow, 1), (fam_butterfly, 1),
    (fam_letter, 1), (fam_tree, 1), (fam_moon, 1), (fam_face, 1), (fam_crown, 1),
    (fam_house, 1), (fam_arch, 1), (fam_twins, 1),
    (fam_gated_rings, 2), (fam_chevrons, 2), (fam_spiral, 2), (fam_checker_bands, 2),
    (fam_stripes, 2), (fam_lattice, 2), (fam_islands, 2), (fam_perforated, 2),
    (fam_corners, 2), (fam_windmill, 2), (fam_waves, 2), (fam_xor, 2),
    (fam_framed, 2), (fam_sliced, 2),
]


# ---------------------------------------------------------------------------
# Wall patterns for the relax table.  Each takes the tile figure and returns
# the wall cells; walls replace tiles where they overlap.


def wall_halo(rng, tiles):
    """A wall ring around the figure with gates on the axes."""
    d = rng.choice((1, 2))
    eight = rng.random() < 0.5
    ring = dilate(tiles, d, eight) - dilate(tiles, d - 1, eight)
    gx = rng.choice((1.0, 2.0))
    gy = rng.choice((0.5, 1.5))
    cut = rng.choice(("axes", "across", "upright", "diagonals"))

    def keep(p):
        ax, ay = abs(p[1] - 6.5), abs(p[0] - 7)
        if cut in ("axes", "upright") and ax < gx:
            return False
        if cut in ("axes", "across") and ay < gy:
            return False
        if cut == "diagonals" and abs(ax - ay) < 1.0:
            return False
        return True
    return "gated ring", frozenset(p for p in ring if keep(p))


def wall_core(rng, tiles):
    """Walls filling the courtyards that the figure encloses."""
    holes = enclosed_holes(tiles)
    if not holes:
        return None
    if rng.random() < 0.5:
        holes = holes - outline(holes | tiles, eight=False) if len(holes) > 8 else holes
    return "walled courtyard", holes


def wall_inlay(rng, tiles):
    """A band of the figure turned into walls, splitting it in parts."""
    mode = rng.choice(("middle row", "middle columns", "two rows", "two columns", "diagonals"))
    h = rng.choice((2.0, 3.0, 4.0))

    def hit(p):
        ax, ay = abs(p[1] - 6.5), abs(p[0] - 7)
        if mode == "middle row":
            return ay == 0 and ax > 0.5
        if mode == "middle columns":
            return ax == 0.5 and ay > 0
        if mode == "two rows":
            return ay == h and ax > 0.5
        if mode == "two columns":
            return abs(ax - h + 0.5) < 0.1 and ay > 0
        return abs(ax - 0.5 - ay) < 0.1 and ay > 0
    return "wall inlay", frozenset(p for p in tiles if hit(p))


def wall_pillars(rng, tiles):
    sx, sy = rng.choice((2, 3, 4)), rng.choice((2, 3, 4))
    ox, oy = rng.randint(0, sx - 1), rng.randint(0, sy - 1)
    over = rng.random() < 0.3
    cells = frozenset(p for p in CELLS
                      if (fold_x(p[1] - 6.5) + ox) % sx == 0 and (fold_y(p[0] - 7) + oy) % sy == 0
                      and (over or p not in tiles))
    return "pillars", cells


def wall_bars(rng, tiles):
    """Horizontal bars that part the board into chambers."""
    rows = rng.sample((1, 2, 3, 4, 5, 6), rng.choice((1, 1, 2)))
    x0 = rng.choice((0.5, 1.5, 2.5))
    x1 = rng.uniform(x0 + 1.0, 5.6)
    centre_row = rng.random() < 0.2
    cells = frozenset(p for p in CELLS
                      if (abs(p[0] - 7) in rows or (centre_row and p[0] == 7))
                      and x0 <= abs(p[1] - 6.5) <= x1)
    return "bars", cells


def wall_columns(rng, tiles):
    """Upright bars with gaps."""
    cols = rng.sample((0.5, 1.5, 2.5, 3.5, 4.5), rng.choice((1, 1, 2)))
    y0 = rng.choice((0.0, 1.0, 2.0))
    y1 = rng.uniform(y0 + 1.0, 5.0)
    cells = frozenset(p for p in CELLS
                      if abs(p[1] - 6.5) in cols and y0 <= abs(p[0] - 7) <= y1)
    return "posts", cells


def wall_brackets(rng, tiles):
    ax0 = rng.choice((3.5, 4.5, 5.5))
    ay0 = rng.choice((4.0, 5.0, 6.0))
    length = rng.choice((1.0, 2.0, 3.0))

    def hit(p):
        ax, ay = abs(p[1] - 6.5), abs(p[0] - 7)
        return (ax == ax0 and ay0 - length <= ay <= ay0) or (ay == ay0 and ax0 - length <= ax <= ax0)
    return "corner walls", frozenset(p for p in CELLS if hit(p))


def wall_frame(rng, tiles):
    ax0 = rng.choice((2.5, 3.5, 4.5, 5.5))
    ay0 = rng.choice((3.0, 4.0, 5.0, 6.0))
    gate_x = rng.choice((0.5, 1.5))
    gate_y = rng.choice((0.0, 1.0))
    corners_open = rng.random() < 0.3

    def hit(p):
        ax, ay = abs(p[1] - 6.5), abs(p[0] - 7)
        on = (ax == ax0 and ay <= ay0) or (ay == ay0 and ax <= ax0)
        if not on:
            return False
        if ay == ay0 and ax <= gate_x:
            return False
        if ax == ax0 and ay <= gate_y:
            return False
        if corners_open and ax == ax0 and ay == ay0:
            return False
        return True
    return "frame with gates", frozenset(p for p in CELLS if hit(p))


def wall_diagonals(rng, tiles):
    k = rng.choice((1.0, 1.0, 0.5))
    gap = rng.choice((1.0, 2.0))
    reach = rng.uniform(3.0, 6.0)
    shift = rng.choice((0.0, 1.0, 2.0))

    def hit(p):
        ax, ay = abs(p[1] - 6.5), abs(p[0] - 7)
        return abs(ax - 0.5 - shift - k * ay) < 0.3 and gap <= ay <= reach
    return "diagonal walls", frozenset(p for p in CELLS if hit(p))


def wall_comb(rng, tiles):
    """Teeth reaching in from the left and right edges."""
    length = rng.choice((1, 2, 3))
    every = rng.choice((2, 3, 4))
    off = rng.randint(0, every - 1)
    cells = frozenset(p for p in CELLS
                      if fold_x(p[1] - 6.5) >= 6 - length and (fold_y(p[0] - 7) + off) % every == 0)
    return "comb", cells


WALLS = [wall_halo, wall_core, wall_inlay, wall_pillars, wall_bars, wall_columns,
         wall_brackets, wall_frame, wall_diagonals, wall_comb]


def make_walls(rng, tiles, syms, want_two):
    picks = rng.sample(WALLS, 2 if want_two else 1)
    names, walls = [], frozenset()
    for fn in picks:
        got = fn(rng, tiles)
        if got is None:
            continue
        names.append(got[0])
        walls |= got[1]
    if not walls:
        return None
    return " + ".join(names), symmetrize(walls, syms)


# ---------------------------------------------------------------------------
# Layout records and string forms

# marks: empty cells written as a capital 'X' (form X only), which the board
# reads as empty like any character other than 'x' and 'w'.
Layout = namedtuple("Layout", "name tiles walls rows marks", defaults=(frozenset(),))


def layout_string(layout, form):
    tile, wall, empty = (".", "x", "s") if form == "S" else ("x", "w", ".")
    rows = [empty * COLS]
    for r in range(1, layout.rows):
        row = []
        for c in range(1, COLS + 1):
            if (r, c) in layout.tiles:
                row.append(tile)
            elif (r, c) in layout.walls:
                row.append(wall)
            elif (r, c) in layout.marks:
                row.append("X")
            else:
                row.append(empty)
        rows.append("".join(row))
    return "-".join(rows) + "-z"


def parse_layout(text):
    """Reads a layout string the way the board does."""
    form_s = "s" in text
    tiles, walls = set(), set()
    r, c = 0, 1
    for ch in text:
        if ch == "-":
            r, c = r + 1, 1
            continue
        if ch == "z":
            break
        if form_s:
            kind = "empty" if ch == "s" else "wall" if ch == "x" else "tile"
        else:
            kind = "tile" if ch == "x" else "wall" if ch == "w" else "empty"
        if kind == "tile":
            tiles.add((r, c))
        elif kind == "wall":
            walls.add((r, c))
        c += 1
    return Layout("opening layout", frozenset(tiles), frozenset(walls), r)


# ---------------------------------------------------------------------------
# Targets


SAW = (-6, -3, 0, 2, -8, 1, 3, 5, 0, 6)      # inside every block of ten levels


def even(v):
    return int(round(v / 2.0)) * 2


def targets(count, lo, hi, avg, clamp, first):
    """Even tile targets rising from lo to hi along a power curve with the sawtooth
    on top; the curve's exponent is chosen so that the table averages `avg`."""
    def build(p):
        out = [first]
        for i in range(1, count):
            t = lo + (hi - lo) * (i / (count - 1)) ** p + SAW[i % 10]
            out.append(min(clamp[1], max(clamp[0], even(t))))
        return out
    a, b = 0.05, 8.0
    for _ in range(60):
        mid = math.sqrt(a * b)
        if sum(build(mid)) / count > avg:
            a = mid
        else:
            b = mid
    return build(math.sqrt(a * b))


def tier_weights(d, k):
    w0 = (1 - d) ** 2
    w1 = 2 * d * (1 - d) + 0.18
    w2 = d * d + 0.03
    if k == 4:          # the breather of every block: a plainer figure
        w0, w1, w2 = w0 + w1 * 0.5, w1 * 0.5 + w2 * 0.5, w2 * 0.5
    if k == 9:          # the last of a block: a busier one
        w0, w1, w2 = w0 * 0.5, w1 + w0 * 0.25, w2 + w0 * 0.25
    return (w0, w1, w2)


# ---------------------------------------------------------------------------
# Table generation


class Table:
    def __init__(self, name, count, form, tile_range, tile_avg, lo, hi, walls=None,
                 wall_avg_range=None):
        self.name = name
        self.count = count
        self.form = form
        self.tile_range = tile_range
        self.tile_avg = tile_avg
        self.lo, self.hi = lo, hi
        self.walls = walls            # (min, max) or None
        self.layouts = []


def too_close(layout, accepted):
    for other in accepted:
        if len(layout.tiles ^ other.tiles) + len(layout.walls ^ other.walls) < MIN_DISTANCE:
            return True
    return False


# Share of a wall pattern that must survive dropping the walls after the last
# tile; below it the pattern no longer reads and the figure is drawn again.
TRIM_KEEP = 0.6


def fits(figure, tiles, rows):
    if rows == ROWS:      # 13 rows in the string: row 13 must stay blank
        if any(p[0] == ROWS for p in tiles):
            return False
    return True


def generate_table(rng, table, accepted_all):
    opening = parse_layout(OPENING[table.name])
    layouts = [opening]
    accepted_all.append(opening)
    tile_targets = targets(table.count, table.lo, table.hi, table.tile_avg, table.tile_range,
                           len(opening.tiles))
    if table.walls:
        wall_targets = [len(opening.walls)] + [
            min(table.walls[1], max(table.walls[0], even(6 + 30 * (i / (table.count - 1)) ** 0.9
                                                          + (SAW[i % 10] * 0.6))))
            for i in range(1, table.count)]
    recent = []
    by_tier = {t: [fn for fn, ft in FAMILIES if ft == t] for t in (0, 1, 2)}
    for i in range(1, table.count):
        d = i / (table.count - 1)
        target = tile_targets[i]
        wall_target = wall_targets[i] if table.walls else 0
        rows = ROWS if (table.name == "LevelTable0" and i == 4) else ROWS + 1
        weights = tier_weights(d, i % 10)
        best = None
        tol = 1
        attempt = 0
        while best is None:
            attempt += 1
            if attempt % 40 == 0:
                tol += 1
            tier = rng.choices((0, 1, 2), weights=weights)[0]
            pool = [fn for fn in by_tier[tier] if fn.__name__ not in recent[-6:]] or by_tier[tier]
            fn = rng.choice(pool)
            for _ in range(30):
                fig = fn(rng)
                if fig is None or not fig.syms:
                    continue
                tiles, _ = centre(symmetrize(fig.cells, fig.syms))
                walls = frozenset()
                wall_name = ""
                if table.walls:
                    got = make_walls(rng, tiles, fig.syms, rng.random() < 0.2 + 0.6 * d)
                    if got is None:
                        continue
                    wall_name, walls = got
                    tiles = tiles - walls
                    if not tiles:
                        continue
                    # Walls after the last tile would never be built; drop
                    # them, unless that leaves too little of the pattern.
                    kept = trim_trailing_walls(tiles, walls)
                    if len(kept) < TRIM_KEEP * len(walls):
                        continue
                    walls = kept
                    tiles, walls = centre(tiles, walls)
                    if abs(len(walls) - wall_target) > tol + 3:
                        continue
                    if not table.walls[0] <= len(walls) <= table.walls[1]:
                        continue
                n = len(tiles)
                if n % 2 or abs(n - target) > tol:
                    continue
                if not table.tile_range[0] <= n <= table.tile_range[1]:
                    continue
                if not fits(fig, tiles, rows):
                    continue
                if walls:
                    blocked_free = outside_reach(walls)
                    if len(blocked_free) != len(CELLS) - len(walls):
                        continue
                if not layout_syms(tiles, walls):
                    continue
                name = fig.name + (" with " + wall_name if wall_name else "")
                lay = Layout(name, tiles, walls, rows)
                if too_close(lay, accepted_all):
                    continue
                best = lay
                break
            if best is not None:
                recent.append(fn.__name__)
        layouts.append(best)
        accepted_all.append(best)
    table.layouts = layouts
    return table


# ---------------------------------------------------------------------------
# Output

HEADER_TEMPLATE = """\
// Generated by tools/levelgen/levelgen.py; do not edit by hand.
#pragma once

namespace twinpath {{

// {doc}
struct {name} {{
    static constexpr int Count = {count};
    static const char* const TabDef0[Count];
}};

}}  // namespace twinpath
"""

DOCS = {
    "LevelTable0": "Challenge levels of the first set: layouts with '.' for a tile and 's'\n"
                   "// for an empty cell, 14 rows of 12 cells each (entry 4 has 13); row 0 is blank.",
    "LevelTableC1": "Challenge levels of the second set: layouts with 'x' for a tile and '.'\n"
                    "// for an empty cell (two entries also use 'X' for one), 14 rows of 12\n"
                    "// cells each; row 0 is blank.",
    "LevelTableR0": "Relax levels: layouts with 'x' for a tile, 'w' for a wall and '.' for an\n"
                    "// empty cell, 14 rows of 12 cells each; row 0 is blank.",
}


def write_table(table, out_dir):
    h = HEADER_TEMPLATE.format(name=table.name, count=table.count, doc=DOCS[table.name])
    lines = ["// Generated by tools/levelgen/levelgen.py; do not edit by hand.",
             "// One layout per entry, written one row per line.",
             '#include "board/levels/%s.h"' % table.name,
             "",
             "namespace twinpath {",
             "",
             "const char* const %s::TabDef0[%s::Count] = {" % (table.name, table.name)]
    for i, lay in enumerate(table.layouts):
        s = layout_string(lay, table.form) if i else OPENING[table.name]
        note = "%d tiles" % len(lay.tiles)
        if table.walls:
            note += ", %d walls" % len(lay.walls)
        if lay.marks:
            note += ", 'X' in an empty cell"
        lines.append("    // %d: %s; %s" % (i, lay.name, note))
        rows = s[:-2].split("-")
        for j, row in enumerate(rows):
            tail = "-z" if j == len(rows) - 1 else "-"
            sep = "," if j == len(rows) - 1 else ""
            lines.append('    "%s%s"%s' % (row, tail, sep))
    lines += ["};", "", "}  // namespace twinpath", ""]
    with open(os.path.join(out_dir, table.name + ".h"), "w") as f:
        f.write(h)
    with open(os.path.join(out_dir, table.name + ".cpp"), "w") as f:
        f.write("\n".join(lines))


def stats(table):
    tiles = [len(l.tiles) for l in table.layouts]
    walls = [len(l.walls) for l in table.layouts]
    line = "%-13s %3d entries  tiles min %3d max %3d avg %6.2f" % (
        table.name, len(tiles), min(tiles), max(tiles), sum(tiles) / len(tiles))
    line += "  walls min %2d max %2d avg %5.2f" % (min(walls), max(walls), sum(walls) / len(walls))
    fifth = len(tiles) // 5
    parts = [sum(tiles[k * fifth:(k + 1) * fifth]) / fifth for k in range(5)]
    frag = [sum(components(l.tiles) for l in table.layouts[k * fifth:(k + 1) * fifth]) / fifth
            for k in range(5)]
    line += "\n    tiles by fifth: " + " ".join("%.1f" % p for p in parts)
    line += "\n    tile groups by fifth: " + " ".join("%.1f" % p for p in frag)
    return line


def show(table):
    for i, lay in enumerate(table.layouts):
        print("%d: %s (%d tiles, %d walls)" % (i, lay.name, len(lay.tiles), len(lay.walls)))
        for r in range(0, ROWS + 1):
            print("   " + "".join("#" if (r, c) in lay.tiles else "W" if (r, c) in lay.walls else
                                  "X" if (r, c) in lay.marks else "." for c in range(1, COLS + 1)))


def verify(table):
    """Reads every string back and checks it against its layout and the frame."""
    seen = set()
    for i, lay in enumerate(table.layouts):
        text = layout_string(lay, table.form) if i else OPENING[table.name]
        rows = text[:-2].split("-")
        assert text.endswith("-z") and len(rows) == lay.rows, (table.name, i)
        assert all(len(row) == COLS for row in rows), (table.name, i)
        assert ("s" in text) == (table.form == "S"), (table.name, i)
        back = parse_layout(text)
        assert back.tiles == lay.tiles and back.walls == lay.walls, (table.name, i)
        assert not any(p[0] == 0 for p in back.tiles | back.walls), (table.name, i)
        assert len(lay.tiles) % 2 == 0, (table.name, i)
        assert not walls_after_last_tile(back.tiles, back.walls), (table.name, i)
        assert i == 0 or is_centred(back.tiles | back.walls), (table.name, i)
        assert layout_syms(back.tiles, back.walls), (table.name, i)
        assert text not in seen, (table.name, i)
        seen.add(text)


MARKED = 2           # layouts of the second challenge set with a capital 'X'


def add_marks(table):
    """Writes a capital 'X' into the middle cell of an enclosed courtyard in
    MARKED layouts spread over the table, so that the board's reading of an
    unknown character as an empty cell is always in play."""
    picked = 0
    for start in range(table.count // (MARKED + 1), table.count,
                       table.count // (MARKED + 1)):
        for i in range(start, table.count):
            lay = table.layouts[i]
            holes = sorted(enclosed_holes(lay.tiles | lay.walls),
                           key=lambda p: (abs(p[0] - 7) + abs(p[1] - 6.5), p))
            if holes and not lay.marks:
                table.layouts[i] = lay._replace(marks=frozenset([holes[0]]))
                picked += 1
                break
        if picked == MARKED:
            break
    assert picked == MARKED


def build_all():
    rng = random.Random(SEED)
    accepted = []
    tables = [
        Table("LevelTable0", 220, "S", (36, 120), 87.0, 36, 116),
        Table("LevelTableC1", 300, "X", (50, 104), 80.0, 52, 100),
        Table("LevelTableR0", 300, "X", (48, 84), 61.0, 48, 82, walls=(4, 42)),
    ]
    for t in tables:
        generate_table(rng, t, accepted)
    add_marks(tables[1])
    return tables


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--show", choices=("0", "C1", "R0"))
    ap.add_argument("--check", action="store_true")
    ap.add_argument("--out", metavar="DIR", help="folder for the tables (default: board/levels)")
    args = ap.parse_args(argv)
    tables = build_all()
    if args.show:
        show(next(t for t in tables if t.name == "LevelTable" + args.show))
        return 0
    for t in tables:
        verify(t)
        print(stats(t))
    if args.check:
        return 0
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    out_dir = args.out or os.path.join(root, "board", "levels")
    os.makedirs(out_dir, exist_ok=True)
    for t in tables:
        write_table(t, out_dir)
    print("wrote %s" % out_dir)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))

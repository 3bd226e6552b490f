#!/usr/bin/env python3
"""Writes a line's Data.dat, Kavo.bmp and Sound/*.wav from one description.

    python3 tools/gen_line.py [--line demo] [--out data/demo]

The description (tools/lines/<line>.py) defines describe(k): it builds the line out of the
element constructors of this file (k.plain, k.track, k.switch, k.haul, ...) in station-local
pixel coordinates. Everything numbered (sections, lamps) is allocated here unless the
description fixes the number; the layout file and the picture are both written from the same
elements, so a lamp's place in the picture and its number in the file cannot disagree.
"""
import argparse
import importlib.util
import math
import os
import re
import struct
import sys

import layout_file as lf


# ---------------------------------------------------------------- description elements


class Sec:
    """A track section drawn as a horizontal channel on row `row` from x1 to x2 (inclusive)."""

    def __init__(self, name, row, x1, x2, left=None, right=None, length=100, speeds=(80, 60),
                 signals=(), kind='plain', nlamps=None, num=None, track=None, main=False):
        self.name, self.row, self.x1, self.x2 = name, row, x1, x2
        self.left, self.right = left, right
        self.length, self.speeds = length, speeds
        self.signals = list(signals)     # (direction, owner section name or None, 'L' or 'R')
        self.kind = kind                 # 'plain', 'track', 'switch', 'none'
        self.nlamps = nlamps
        self.num = num
        self.track = track               # (track number, track kind) for station tracks
        self.main = main                 # on the main line: counts for the kilometre posts
        self.sw = None


class Switch(Sec):
    """A switch section: straight channel x1..x2 on `row`, a 45-degree diverging leg from the
    fork (fork, row) going dx (+1 right, -1 left) and dy (+1 down, -1 up) for `steps` pixels.
    Moving in the facing direction (1 when the leg goes right) the switch chooses plus or minus;
    the other way it has the single next section `trail`."""

    def __init__(self, name, n, row, x1, x2, fork, dx, dy, steps, trail, plus, minus,
                 length=(50, 56), speeds=(60, 60, 40), lamp_from=4, num=None, main=False):
        facing = 1 if dx > 0 else 0
        left, right = (trail, plus) if facing == 1 else (plus, trail)
        super().__init__(name, row, x1, x2, left, right, length[0], speeds[:2], (), 'switch',
                         None, num, None, main)
        self.sw, self.fork, self.dx, self.dy, self.steps = n, fork, dx, dy, steps
        self.facing, self.plus, self.minus, self.trail = facing, plus, minus, trail
        self.length_div, self.speed_div = length[1], speeds[2]
        self.lamp_from = lamp_from

    def next(self, d):
        if d == self.facing:
            return [(self.plus, 0), (self.minus, 1)]
        return [(self.trail, None)]


def plain(name, row, x1, x2, left=None, right=None, length=200, **kw):
    return Sec(name, row, x1, x2, left, right, length, kind='plain', **kw)


def track(name, num, tkind, row, x1, x2, left, right, length=850, nlamps=None, signals=None,
          **kw):
    sig = [(0, None, 'L'), (1, None, 'R')] if signals is None else signals
    return Sec(name, row, x1, x2, left, right, length, signals=sig, kind='track',
               nlamps=nlamps, track=(num, tkind), **kw)


def switch(*a, **kw):
    return Switch(*a, **kw)


class Haul:
    def __init__(self, a, b, left, right, lengths, run, speeds=(100, 80), num0=None,
                 drawn=True):
        self.a, self.b, self.left, self.right = a, b, left, right
        self.lengths, self.run, self.speeds, self.num0, self.drawn = lengths, run, speeds, \
            num0, drawn


def haul(*a, **kw):
    return Haul(*a, **kw)


def P(k1, k2, frm, to):
    return ('P', k1, k2, frm, to)


def M(k1, k2, frm, to):
    return ('M', k1, k2, frm, to)


# ---------------------------------------------------------------- glyph widths

# The widths of the two pixel fonts come from the program's own tables, so a name that fits
# here fits there: the plate font of the diagram (console/glyph_strip.cpp: the characters of
# each row and their left edges, the last closing the last glyph) and the keypad font
# (console/manipulator.cpp: each glyph with its left edge and its width).
_SOURCE = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..')


def _glyph_tables(rel):
    with open(os.path.join(_SOURCE, rel), encoding='utf-8') as f:
        text = f.read()
    a = text.find('// ---- glyph widths')
    b = text.find('// ---- end of glyph widths', a)
    if a < 0 or b < 0:
        raise SystemExit('gen_line: no glyph width tables in ' + rel)
    return text[a:b]


def _plate_widths():
    t = _glyph_tables(os.path.join('console', 'glyph_strip.cpp'))
    rows = re.findall(r'"([^"]*)"', t)
    edges = [[int(v) for v in e.split(',')] for e in re.findall(r'=\s*\{([0-9,\s]+)\}', t)]
    if len(rows) != 3 or len(edges) != 3 or any(len(e) != len(r) + 1 for r, e in zip(rows, edges)):
        raise SystemExit('gen_line: the plate font tables of glyph_strip.cpp do not match')
    return {c: e[i + 1] - e[i] for r, e in zip(rows, edges) for i, c in enumerate(r)}


def _keypad_widths():
    t = _glyph_tables(os.path.join('console', 'manipulator.cpp'))
    w = {c: int(n) for c, n in re.findall(r"\{U'(.)',\s*\d+,\s*(\d+),", t)}
    if not w:
        raise SystemExit('gen_line: no keypad glyphs in manipulator.cpp')
    return w


PLATE_W = _plate_widths()
KEYPAD_W = _keypad_widths()


def upper1251(s):
    return ''.join(c.upper() if ('а' <= c <= 'я' or c == 'ё') else c for c in s)


def text_width(name, table, what):
    w = 1
    for c in upper1251(name):
        if c not in table:
            raise ValueError('%s "%s": character %r has no glyph' % (what, name, c))
        w += table[c]
    return w


# ---------------------------------------------------------------- numbering


class Numbers:
    """Numbers from `first` upward; fixed ones are reserved before any is handed out."""

    def __init__(self, first, what):
        self.first, self.what = first, what
        self.used = set()
        self.cursor = first

    def reserve(self, n):
        if n in self.used:
            raise ValueError('%s %d used twice' % (self.what, n))
        self.used.add(n)
        return n

    def block(self, count, fixed=None):
        if fixed is not None:
            return [self.reserve(fixed + i) for i in range(count)]
        c = self.cursor
        while any(c + i in self.used for i in range(count)):
            c += 1
        out = [self.reserve(c + i) for i in range(count)]
        self.cursor = c + count
        return out


# ---------------------------------------------------------------- picture

BLACK, BG, GREY = 0, 1, 3


def mean_colour(a, b):
    out = 0
    for sh in (0, 8, 16):
        v = ((a >> sh) & 255) + ((b >> sh) & 255)
        out |= int(round(v / 2)) << sh       # Python rounds halves to even
    return out


def palette(bg=0x508050):
    base = [0x000000, bg, mean_colour(bg, 0), 0x404040, mean_colour(0x404040, 0),
            mean_colour(0x404040, bg)]
    for c in (0x40FFFF, 0x2020FF, 0x00FF00):
        base += [c, mean_colour(c, 0), mean_colour(c, bg)]
    base.append(0xFFFF00)
    return base                         # colours as 0xBBGGRR


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.px = bytearray([BG]) * (w * h)
        self.owner = {}

    def set(self, x, y, c, owner=None):
        if not (0 <= x < self.w and 0 <= y < self.h):
            raise ValueError('pixel (%d, %d) outside the picture' % (x, y))
        self.px[y * self.w + x] = c
        if owner is not None:
            self.owner[(x, y)] = owner
        else:
            self.owner.pop((x, y), None)

    def get(self, x, y):
        return self.px[y * self.w + x]

    def rect(self, x1, y1, x2, y2, c, owner=None):
        for y in range(y1, y2 + 1):
            for x in range(x1, x2 + 1):
                self.set(x, y, c, owner)

    def bmp(self, pal):
        row = (self.w + 1) // 2
        pad = (-row) % 4
        body = bytearray()
        for y in range(self.h - 1, -1, -1):
            line = self.px[y * self.w:(y + 1) * self.w]
            for x in range(0, self.w, 2):
                hi = line[x]
                lo = line[x + 1] if x + 1 < self.w else 0
                body.append((hi << 4) | lo)
            body += b'\0' * pad
        colours = b''.join(struct.pack('<BBBB', (c >> 16) & 255, (c >> 8) & 255, c & 255, 0)
                           for c in pal)
        off = 14 + 40 + len(colours)
        head = struct.pack('<2sIHHI', b'BM', off + len(body), 0, 0, off)
        info = struct.pack('<IiiHHIIiiII', 40, self.w, self.h, 1, 4, 0, len(body), 2835, 2835,
                           16, 16)
        return head + info + colours + bytes(body)


# ---------------------------------------------------------------- sounds


def wav(samples, rate=22050):
    data = b''.join(struct.pack('<h', max(-32767, min(32767, int(round(s * 32767)))))
                    for s in samples)
    return (struct.pack('<4sI4s', b'RIFF', 36 + len(data), b'WAVE') +
            struct.pack('<4sIHHIIHH', b'fmt ', 16, 1, 1, rate, rate * 2, 2, 16) +
            struct.pack('<4sI', b'data', len(data)) + data)


def sound_bell(rate=22050):
    out = []
    for strike in range(2):
        n = int(rate * 0.6)
        for i in range(n):
            t = i / rate
            v = (math.sin(2 * math.pi * 880 * t) + 0.6 * math.sin(2 * math.pi * 2430 * t) +
                 0.3 * math.sin(2 * math.pi * 4750 * t)) * math.exp(-5 * t)
            out.append(0.4 * v)
    return out


def sound_chime(rate=22050):
    out = []
    for f in (1319, 1047):
        n = int(rate * 0.3)
        for i in range(n):
            t = i / rate
            out.append(0.5 * math.sin(2 * math.pi * f * t) * math.exp(-7 * t) *
                       min(1.0, i / 60))
    return out


def sound_buzz(rate=22050):
    n = int(rate * 0.45)
    out = []
    for i in range(n):
        t = i / rate
        v = sum(math.sin(2 * math.pi * 150 * k * t) / k for k in (1, 3, 5, 7))
        env = min(1.0, i / 200, (n - i) / 400)
        out.append(0.35 * v * env)
    return out


# ---------------------------------------------------------------- the build


class Built:
    pass


def fail(msg):
    raise SystemExit('gen_line: ' + msg)


def build(desc):
    L = Built()
    stations = desc['stations']
    hauls = desc['hauls']
    nst = len(stations)
    if nst > 16:
        fail('more than 16 stations in the main list')
    lamp_base = desc.get('lamp_base', 8 * nst)
    if lamp_base < 8 * nst:
        fail('lamp base below 8 per station')
    lamps = Numbers(lamp_base, 'lamp')
    secs = Numbers(1, 'section')

    # sections of every station, by full name
    allsec = {}
    order = []
    for st in stations:
        for e in st['elements']:
            if e.name in allsec:
                fail('section name %s twice' % e.name)
            e.station = st
            allsec[e.name] = e
            order.append(e)
            if e.num is not None:
                secs.reserve(e.num)
    for h in hauls:
        if h.num0 is not None:
            for i in range(len(h.lengths)):
                secs.reserve(h.num0 + i)
    for k in desc.get('fixed_lamps', ()):
        lamps.reserve(k)

    # numbers: stations in order, each haul after the station at its left end
    hauls_after = {}
    for hi, h in enumerate(hauls, 1):
        h.index = hi
        hauls_after.setdefault(h.a, []).append(h)
    for si, st in enumerate(stations, 1):
        st['index'] = si
        for e in st['elements']:
            if e.num is None:
                e.num = secs.block(1)[0]
        for h in hauls_after.get(si, []):
            h.secs = secs.block(len(h.lengths), h.num0)
    L.nsec = max(secs.used)

    # haul sections as elements
    hsec = {}
    for h in hauls:
        h.elems = []
        for i, ln in enumerate(h.lengths):
            e = Sec('H%d.%d' % (h.index, i + 1), None, 0, 0, length=ln, speeds=h.speeds,
                    kind='haul')
            e.num = h.secs[i]
            e.haul = h.index
            h.elems.append(e)
            hsec[e.name] = e
        hsec['H%d.first' % h.index] = h.elems[0]
        hsec['H%d.last' % h.index] = h.elems[-1]
        for i, e in enumerate(h.elems):
            e.left = h.elems[i - 1].name if i > 0 else h.left
            e.right = h.elems[i + 1].name if i + 1 < len(h.elems) else h.right
    named = dict(allsec)
    named.update(hsec)
    L.named = named

    def ref(name):
        if name is None:
            return None
        if name not in named:
            fail('unknown section %s' % name)
        return named[name]

    for e in list(allsec.values()) + [x for h in hauls for x in h.elems]:
        e.haul = getattr(e, 'haul', 0)
        e.sig = {0: None, 1: None}
        e.l, e.r = ref(e.left), ref(e.right)
        if isinstance(e, Switch):
            e.p, e.m, e.t = ref(e.plus), ref(e.minus), ref(e.trail)
    # every neighbour must lead back
    def back_of(nb, d):
        if isinstance(nb, Switch):
            return [nb.p, nb.m] if d == nb.facing else [nb.t]
        return [nb.r if d == 1 else nb.l]

    for e in named.values():
        outs = [(0, e.l), (1, e.r)]
        if isinstance(e, Switch):
            outs = [(e.facing, e.p), (e.facing, e.m), (1 - e.facing, e.t)]
        for d, nb in outs:
            if nb is not None and not any(x is e for x in back_of(nb, 1 - d)):
                fail('%s -> %s does not lead back' % (e.name, nb.name))

    # ------------------------------------------------------------ picture geometry
    margin = 3
    for st in stations:
        xs, ys = [], []
        for e in st['elements']:
            xs += [e.x1, e.x2]
            ys += [e.row - 8, e.row + 8]
            if isinstance(e, Switch):
                xs.append(e.fork + e.dx * e.steps)
                ys.append(e.row + e.dy * e.steps + e.dy * 2)
        st['lx1'], st['lx2'] = min(xs) - margin, max(xs) + margin
        st['ly1'], st['ly2'] = min(ys) - margin, max(ys) + margin
    gap = 10
    kx, ky = 10, 10
    for st in stations:
        st['ox'] = kx - st['lx1']
        st['oy'] = ky - st['ly1']
        kx += st['lx2'] - st['lx1'] + 1 + gap
    kw = kx
    kh = ky + max(st['ly2'] - st['ly1'] + 1 for st in stations) + 10
    cv = Canvas(kw, kh)
    L.kavo_size = (kw, kh)

    lamprec = {}       # lamp -> (x, y, shape) in Kavo coordinates

    def place(owner, x, y, shape, w, h):
        lamprec[owner] = (x, y, shape, w, h)

    # channels first
    for st in stations:
        ox, oy = st['ox'], st['oy']
        for e in st['elements']:
            y = e.row + oy
            cv.rect(e.x1 + ox, y - 2, e.x2 + ox, y + 2, BLACK)
            if isinstance(e, Switch):
                for i in range(e.steps + 1):
                    x = e.fork + e.dx * i + ox
                    cy = y + e.dy * i
                    cv.rect(x, cy - 2, x, cy + 2, BLACK)
    # lamps of sections
    for st in stations:
        ox, oy = st['ox'], st['oy']
        for e in st['elements']:
            y = e.row + oy
            e.lamp_list = []
            if e.kind in ('plain', 'track'):
                a, b = e.x1 + 2, e.x2 - 2
                n = e.nlamps or max(1, math.ceil((b - a + 1) / 44))
                if e.kind == 'plain':
                    if n != 1:
                        n = 1
                    if b - a + 1 > 44:
                        c = (a + b) // 2
                        a, b = c - 20, c + 19
                nums = lamps.block(n)
                # track lamps are numbered from the right end (the first lamp is the
                # leading end of a train in direction 1)
                span = b - a + 1
                pieces = []
                for i in range(n):
                    pa = a + (span + 2) * i // n
                    pb = a + (span + 2) * (i + 1) // n - 3
                    pieces.append((pa, pb))
                pieces.reverse()
                for num, (pa, pb) in zip(nums, pieces):
                    w = pb - pa + 1
                    if not 1 <= w <= 44:
                        fail('lamp of %s is %d px wide' % (e.name, w))
                    cv.rect(pa + ox, y - 1, pb + ox, y + 1, GREY, num)
                    place(num, pa + ox, y - 1, w, w, 3)
                e.lamp_list = nums
            elif isinstance(e, Switch):
                f = e.fork
                if e.facing == 1:
                    toe, straight = (e.x1 + 1, f - 1), (f + 1, e.x2 - 1)
                else:
                    toe, straight = (f + 1, e.x2 - 1), (e.x1 + 1, f - 1)
                e.lamp_obsh = lamps.block(1)
                e.lamp_plus = lamps.block(1)
                for num, (pa, pb) in ((e.lamp_obsh[0], toe), (e.lamp_plus[0], straight)):
                    w = pb - pa + 1
                    if not 1 <= w <= 44:
                        fail('lamp of %s is %d px wide' % (e.name, w))
                    cv.rect(pa + ox, y - 1, pb + ox, y + 1, GREY, num)
                    place(num, pa + ox, y - 1, w, w, 3)
                i0, i1 = e.lamp_from, e.steps - e.lamp_from
                boxes = []
                i = i0
                while i <= i1:
                    boxes.append((i, min(i + 4, i1)))
                    i += 5
                e.lamp_minus = lamps.block(len(boxes))
                for num, (ba, bb) in zip(e.lamp_minus, boxes):
                    cols = []
                    for j in range(ba, bb + 1):
                        x = f + e.dx * j + ox
                        cy = y + e.dy * j
                        cv.rect(x, cy - 1, x, cy + 1, GREY, num)
                        cols.append((x, cy))
                    bx = min(c[0] for c in cols) if e.dx > 0 else max(c[0] for c in cols) - 4
                    top = min(c[1] for c in cols) - 1
                    bot = max(c[1] for c in cols) + 1
                    place(num, bx, top, 100 + (bot - top + 1), 5, bot - top + 1)
    # signals: a 6 x 3 lamp in a black box on the channel, above for direction 0,
    # below for direction 1
    for st in stations:
        ox, oy = st['ox'], st['oy']
        for e in st['elements']:
            for d, owner, end in e.signals:
                tgt = ref(owner) if owner else e
                if tgt.sig[d] is not None:
                    fail('two signals for %s direction %d' % (tgt.name, d))
                num = lamps.block(1)[0]
                tgt.sig[d] = num
                bx = e.x1 + 1 if end == 'L' else e.x2 - 8
                y = e.row
                by1, by2 = (y - 7, y - 3) if d == 0 else (y + 3, y + 7)
                for yy in range(by1, by2 + 1):
                    for xx in range(bx, bx + 8):
                        if cv.get(xx + ox, yy + oy) != BG:
                            fail('signal of %s overlaps the drawing' % tgt.name)
                cv.rect(bx + ox, by1 + oy, bx + 7 + ox, by2 + oy, BLACK)
                cv.rect(bx + 1 + ox, by1 + 1 + oy, bx + 6 + ox, by1 + 3 + oy, GREY, num)
                place(num, bx + 1 + ox, by1 + 1 + oy, 6, 6, 3)
    # haul lamps and consent lamps (placed by the diagram builder)
    for h in hauls:
        h.lamps = lamps.block(len(h.elems))
        h.arrow_ch = lamps.block(2)[0]
        h.arrow_n = lamps.block(2)[0]
    for st in stations:
        st['sogl_lamps'] = [lamps.block(1)[0] if st.get('sogl%d' % k) else 0 for k in (1, 2)]
    L.lamp_base = lamp_base
    L.lamp_count = max(lamps.used) - lamp_base + 1

    # every lamp box holds only its own lamp pixels
    for num, (x, y, shape, w, h) in lamprec.items():
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                c = cv.get(xx, yy)
                if c in (BLACK, BG):
                    continue
                if cv.owner.get((xx, yy)) != num:
                    fail('lamp %d box holds pixels of lamp %s' % (num, cv.owner.get((xx, yy))))
    L.canvas = cv
    L.lamprec = lamprec

    # ------------------------------------------------------------ routes
    def nexts(e, d):
        if isinstance(e, Switch):
            return [(x, p) for x, p in ((e.p, 0), (e.m, 1))] if d == e.facing else [(e.t, None)]
        return [(e.r if d == 1 else e.l, None)]

    def find_path(a, b, d):
        best = []

        def dfs(cur, path):
            if cur is b:
                best.append(list(path))
                return
            if len(path) > 12:
                return
            for nx, _ in nexts(cur, d):
                if nx is not None and nx not in path:
                    path.append(nx)
                    dfs(nx, path)
                    path.pop()
        dfs(a, [a])
        if len(best) != 1:
            fail('route %s -> %s: %d paths' % (a.name, b.name, len(best)))
        return best[0]

    for st in stations:
        st['routes_p'], st['routes_m'] = [], []
        for kind, k1, k2, frm, to in st['routes']:
            for k in (k1, k2):
                if not (11 <= k <= 49) or k % 10 in (0, 8, 9):
                    fail('%s: key %d' % (st['code'], k))
            d = (k1 // 10) % 2
            a, b = ref(frm), ref(to)
            path = find_path(a, b, d)
            pos = {}
            for x, y in zip(path, path[1:]):
                if isinstance(x, Switch) and x.facing == d:
                    pos[x.sw] = 0 if y is x.p else 1
                if isinstance(y, Switch) and y.facing != d:
                    pos[y.sw] = 0 if x is y.p else 1
            sw = [p * 100 + n for n, p in sorted(pos.items())]
            if a.sig[d] is None:
                fail('route %d-%d of %s has no start signal' % (k1, k2, st['name']))
            (st['routes_p'] if kind == 'P' else st['routes_m']).append(
                (k1, k2, 0, 0, a.num, b.num, sw, path))
        # the loader's walk: at most 10 steps through plain or named-switch references
        for k1, k2, _, _, sa, sb, sw, path in st['routes_p'] + st['routes_m']:
            d = (k1 // 10) % 2
            cur, steps = path[0], 0
            while cur is not path[-1]:
                if isinstance(cur, Switch) and cur.facing == d:
                    byte = next((b for b in sw if b % 100 == cur.sw), None)
                    if byte is None:
                        fail('walk %d-%d stalls' % (k1, k2))
                    cur = cur.p if byte < 100 else cur.m
                else:
                    cur = nexts(cur, d)[0][0]
                steps += 1
                if cur is None or steps > 10:
                    fail('walk %d-%d of %s fails' % (k1, k2, st['name']))
        # departures: every train route ending at one key names the same haul
        for row in (1, 4):
            hs = {r[7][-1].haul for r in st['routes_p'] if r[1] // 10 == row}
            for k in {r[1] for r in st['routes_p'] if r[1] // 10 == row}:
                hs = {r[7][-1].haul for r in st['routes_p'] if r[1] == k}
                if len(hs) != 1:
                    fail('key %d of %s ends on several hauls' % (k, st['name']))

    # ------------------------------------------------------------ station codes
    code_of = {}
    for st in stations:
        for k1, k2, _, _, sa, sb, sw, path in st['routes_p'] + st['routes_m']:
            for e in path[:-1]:
                if not e.haul:
                    code_of[e.num] = st['code']
        for e in st['elements']:
            if e.track:
                code_of[e.num] = st['code']
    for st2 in desc.get('second', []):
        for name, num, tk in st2['tracks']:
            code_of[ref(name).num] = st2['code']
    for e in sorted(named.values(), key=lambda e: e.num):
        if e.haul or e.num in code_of:
            continue
        for nb in (e.l, e.r):
            if nb is not None and nb.num in code_of:
                code_of[e.num] = code_of[nb.num]
                break
        else:
            fail('section %s would get no station code' % e.name)
    L.code_of = code_of
    L.stations, L.hauls, L.desc = stations, hauls, desc
    L.elements = order
    L.nsw = max(e.sw for e in order if isinstance(e, Switch))
    for n in range(1, L.nsw + 1):
        if sum(1 for e in order if isinstance(e, Switch) and e.sw == n) != 1:
            fail('switch %d must have one section' % n)

    # ------------------------------------------------------------ views and hauls
    for h in hauls:
        A, B = stations[h.a - 1], stations[h.b - 1]
        le, re_ = ref(h.left), ref(h.right)
        if le.row != 0 or re_.row != 0:
            fail('haul %d must meet the base rows' % h.index)
        h.off1 = (le.x2 + 1 - A['base'][0], le.row - A['base'][1])
        h.off2 = (re_.x1 - 1 - B['base'][0], re_.row - B['base'][1])
    for v, view in enumerate(desc['views']):
        W = view['size'][0]
        pts = {}
        for row in view['rows']:
            x = row['x']
            for si in row['stations']:
                st = stations[si - 1]
                lx = min(e.x1 for e in st['elements'])
                rx = max(e.x2 for e in st['elements'])
                pts[si] = (x - lx + st['base'][0], row['y'])
                x += rx - lx + 1 + view.get('haul_px', 80)
        view['points'] = pts
        for h in hauls:
            p1 = (pts[h.a][0] + h.off1[0], pts[h.a][1] + h.off1[1])
            p2 = (pts[h.b][0] + h.off2[0], pts[h.b][1] + h.off2[1])
            n = len(h.elems)
            need = [14, 32, 50, 68][n - 1] if n <= 4 else 73
            if p1[1] == p2[1]:
                if p2[0] - p1[0] < need:
                    fail('haul %d too short in view %d' % (h.index, v + 1))
            elif p2[0] > p1[0]:
                fail('haul %d neither straight nor wrapped in view %d' % (h.index, v + 1))
            if p2[0] < 36 or p1[0] > W - 37:
                fail('haul %d too near the edge in view %d' % (h.index, v + 1))
        for si, (x0, y0) in pts.items():
            st = stations[si - 1]
            if y0 - 100 - view.get('h', 0) < 0:
                fail('no room for the plate of %s in view %d' % (st['name'], v + 1))
    return L


# ---------------------------------------------------------------- Data.dat


def kavo_rect(st):
    return (st['lx1'] + st['ox'], st['ly1'] + st['oy'], st['lx2'] + st['ox'], st['ly2'] + st['oy'])


def lower(L):
    """The allocated line as the records of its layout file."""
    desc = L.desc
    st_list = L.stations
    hd = desc['header']
    views = desc['views']
    f = lf.LayoutFile(
        header=lf.Header(desc['title'], desc['id'], 0, L.nsw, L.nsec, hd['graph_bg'], hd['scale'],
                         hd['split_hour'], hd['clear_hour'], hd['year']),
        fragments=[lf.Fragment(kavo_rect(st), (st['base'][0] + st['ox'], st['base'][1] + st['oy']),
                               st['tip'], st['km'], tuple(st['sogl_lamps']), st['name'])
                   for st in st_list],
        views=[lf.View(v['size'][0], v['size'][1], v['clock_x']) for v in views],
        places=[lf.StationPlaces([lf.Place(*v['points'][si], v.get('h', 0),
                                           si in v.get('separators', ())) for v in views],
                                 st['name'])
                for si, st in enumerate(st_list, 1)],
        haul_drawings=[lf.HaulDrawing(h.a, h.b, h.off1, h.off2, h.drawn, h.arrow_ch, h.arrow_n,
                                      h.lamps[0], h.lamps[-1], h.elems[0].num, 'haul %d' % h.index)
                       for h in L.hauls],
        lamp_first=L.lamp_base,
        lamps=[lf.LampPlace(*L.lamprec[n][:3]) if n in L.lamprec else None
               for n in range(L.lamp_base, L.lamp_base + L.lamp_count)],
        section_lamps=[lf.SectionLamp(e.num, e.lamp_list[0], e.name) for e in L.elements
                       if e.kind == 'plain'],
        stations=[], throats=[], track_lists=[], switches=[], sections=[], routes_p=[],
        routes_m=[], pairs=[],
        stops=[lf.Stops(st['stops'][0], st['stops'][1], tuple(st['stop_min']), st['name'])
               for st in st_list],
        haul_runs=[h.run for h in L.hauls],
        threads={blk: [lf.Thread(t.number, t.terminal, t.mark_start, t.mark_end, t.stops)
                       for t in threads]
                 for blk, threads in desc['timetable'].items()},
        queues=[lf.Queue(tuple(q)) for q in desc['queues']],
        freight_numbers=list(desc['freight_numbers']),
        plate_names=[st['plate'] for st in st_list],
        keypad_names=[st['keypad'] for st in st_list])
    for i, h in enumerate(L.hauls, 1):
        if h.index != i:
            fail('haul %d listed as %d' % (h.index, i))
    for edge in desc.get('edges', ()):
        si, side = edge
        st = st_list[si - 1]
        e = L.named[st['edge_' + side]]
        if side == 'left':
            f.haul_drawings.append(lf.HaulDrawing(
                0, si, (0, 0), (e.x1 - 1 - st['base'][0], e.row - st['base'][1]),
                note='track to the left edge'))
        else:
            f.haul_drawings.append(lf.HaulDrawing(
                si, 0, (e.x2 + 1 - st['base'][0], e.row - st['base'][1]), (0, 0),
                note='track to the right edge'))
    for st in st_list:
        pairs = []
        for h in L.hauls:
            if h.a == st['index']:
                pairs.append((h.index, 0))
            if h.b == st['index']:
                pairs.append((h.index, 1))
        f.stations.append(lf.StationHauls(st['code'], st.get('voice', 0), pairs, st['name']))
    for st in st_list:
        tr = [e for e in st['elements'] if e.track]
        tr.sort(key=lambda e: st['track_order'].index(e.name))
        f.track_lists.append(lf.TrackList(0, st['gap'], [
            lf.Track(e.num, e.lamp_list[0], len(e.lamp_list), e.track[0], e.track[1],
                     'track %d' % e.track[0]) for e in tr], st['name']))
    for st2 in desc.get('second', []):
        lamps = st2.get('lamps', True)
        tracks = []
        for name, num, tk in st2['tracks']:
            e = L.named[name]
            tracks.append(lf.Track(e.num, e.lamp_list[0] if lamps else 0,
                                   len(e.lamp_list) if lamps else 0, num, tk, 'track %d' % num))
        f.track_lists.append(lf.TrackList(st2['code'], st2['gap'], tracks, st2['name']))
    sws = sorted((e for e in L.elements if isinstance(e, Switch)), key=lambda e: e.sw)
    f.switches = [lf.SwitchLamps(e.num, e.sw, e.lamp_obsh[0], e.lamp_plus[0], list(e.lamp_minus),
                                 e.name) for e in sws]
    bynum = {e.num: e for e in L.named.values()}
    for n in range(1, L.nsec + 1):
        e = bynum.get(n)
        if e is None:
            f.sections.append(None)
            continue
        refs = []
        for d, nb in ((0, e.l), (1, e.r)):
            if isinstance(e, Switch) and d == e.facing:
                refs.append(lf.Reference(e.sw, e.p.num, e.m.num))
            else:
                refs.append(lf.Reference(0, nb.num if nb is not None else 0, 0))
        sw = isinstance(e, Switch)
        f.sections.append(lf.Section(tuple(refs), e.length, e.length_div if sw else 0,
                                     (e.sig[0] or 0, e.sig[1] or 0),
                                     (e.speeds[0], e.speeds[1], e.speed_div if sw else 0), e.name))
    for key, tables in (('routes_p', f.routes_p), ('routes_m', f.routes_m)):
        for st in st_list:
            if st[key]:
                tables.append(lf.RouteTable(st['code'], [
                    lf.Route((k1, k2), (la, lb), (sa, sb), list(sw),
                             ' '.join(p.name for p in path))
                    for k1, k2, la, lb, sa, sb, sw, path in st[key]], st['name']))
    names = {st['code']: st['full'] for st in st_list}
    for st2 in desc.get('second', []):
        if st2.get('full'):
            names[st2['code']] = st2['full']
    f.full_names = names
    return f


def data_dat(L):
    return lf.write(lower(L))


def check_names(L):
    for st in L.stations:
        pw = text_width(st['plate'], PLATE_W, 'plate name')
        if pw > 99:
            fail('plate name %s is %d px' % (st['plate'], pw))
        kw = text_width(st['keypad'], KEYPAD_W, 'keypad name')
        if kw > 37:
            fail('keypad name %s is %d px' % (st['keypad'], kw))
        for ch in st['full']:
            ch.encode('cp1251')


def kilometres(L):
    """Kilometre posts and stopping points from the lengths of the main-line sections,
    coordinates growing towards the higher codes (leftwards)."""
    pos = L.desc['km0'] * 1000
    for st in reversed(L.stations):
        main = [e for e in st['elements'] if e.main]
        length = sum(e.length for e in main)
        right = pos
        left = pos + length
        st['km'] = (left + right) // 2000
        st['stops'] = (left - 50, right + 50)
        pos = left
        h = next((h for h in L.hauls if h.b == st['index']), None)
        if h is not None:
            pos += sum(h.lengths)


def load_description(name):
    here = os.path.dirname(os.path.abspath(__file__))
    path = os.path.join(here, 'lines', name + '.py')
    found = importlib.util.spec_from_file_location('line_' + name, path)
    mod = importlib.util.module_from_spec(found)
    found.loader.exec_module(mod)
    return mod.describe(sys.modules[__name__])


def generate(name, outdir):
    desc = load_description(name)
    if desc.get('numbered'):
        import gen_numbered
        return gen_numbered.generate(desc, outdir, sys.modules[__name__])
    L = build(desc)
    kilometres(L)
    check_names(L)
    files = {
        'Data.dat': data_dat(L),
        'Kavo.bmp': L.canvas.bmp(palette()),
        os.path.join('Sound', 'Ring.wav'): wav(sound_bell()),
        os.path.join('Sound', 'Msg.wav'): wav(sound_chime()),
        os.path.join('Sound', 'Err.wav'): wav(sound_buzz()),
    }
    write_files(outdir, files)
    return L


def write_files(outdir, files):
    """Writes {relative name: bytes} below outdir, making the folders."""
    for rel, data in files.items():
        path = os.path.join(outdir, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'wb') as f:
            f.write(data)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument('--line', default='demo')
    ap.add_argument('--out', default=None)
    a = ap.parse_args()
    here = os.path.dirname(os.path.abspath(__file__))
    out = a.out or os.path.join(here, '..', 'data', a.line)
    generate(a.line, out)


if __name__ == '__main__':
    main()

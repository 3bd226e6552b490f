"""Lines described by number (tools/lines/builtin.py): every section, lamp, haul, throat and
queue carries the number the program's variant code expects, so nothing is allocated here; the
generator checks the description, draws the picture from a column plan per station, and writes
Data.dat, Kavo.bmp and the sounds, voices included.

Called by gen_line.generate() for a description with numbered=True; `g` is gen_line itself
(picture canvas, palette, glyph widths, wave writer and the common sounds).
"""
import math
import os

import layout_file as lf
from line_records import FlagRef, GroupRef, Route, SwitchRef



def fail(msg):
    raise SystemExit('gen_line: ' + msg)


class Sec:
    def __init__(self, num, code, d0, d1, length, div, sig0, sig1, speeds):
        self.num, self.code = num, code
        self.ref = [d0, d1]
        self.length, self.div = length, div
        self.sig = [sig0, sig1]
        self.speeds = speeds
        self.haul = 0


def ref_values(r):
    """(f_str, next straight, next diverging) of one direction."""
    if isinstance(r, int):
        return 0, r, 0
    if isinstance(r, SwitchRef):
        return r.switch, r.plus, r.minus
    if isinstance(r, GroupRef):
        return 100 + r.group, r.track, 0
    if isinstance(r, FlagRef):
        return 200 + r.flag, r.first, r.second
    fail('bad reference %r' % (r,))


def build(desc):
    L = type('Numbered', (), {})()
    L.desc = desc
    secs = {}

    def add(s):
        if s.num in secs:
            fail('section %d described twice' % s.num)
        if not 1 <= s.num <= desc['nsec']:
            fail('section %d out of range' % s.num)
        secs[s.num] = s

    for num, v in desc['sections'].items():
        add(Sec(num, v.code, v.ref0, v.ref1, v.length, v.div, v.signal0, v.signal1, v.speeds))
    for i in desc['intermediate']:
        c, t1, t2 = i.code, i.track1, i.track2
        hl = next(h for h in desc['hauls'] if h.code_odd == c)
        hf = next(h for h in desc['hauls'] if h.code_even == c)
        hl_last = hl.first + len(hl.lengths) - 1
        add(Sec(i.sa, c, hl_last, SwitchRef(i.switch_a, t1, t2), 1000, 1000, 0, 0, (80, 70, 40)))
        add(Sec(t1, c, i.sa, i.sb, 11000, 0, i.signals1[0], i.signals1[1], (80, 70, 0)))
        add(Sec(t2, c, i.sa, i.sb, 11000, 0, i.signals2[0], i.signals2[1], (60, 60, 0)))
        add(Sec(i.sb, c, SwitchRef(i.switch_b, t1, t2), hf.first, 1000, 1000, 0, 0, (80, 70, 40)))
    L.haul_recs = []
    for k, h in enumerate(desc['hauls'], 1):
        nums = list(range(h.first, h.first + len(h.lengths)))
        for i, (num, ln) in enumerate(zip(nums, h.lengths)):
            d0 = h.before if i == 0 else num - 1
            d1 = h.after if i == len(nums) - 1 else num + 1
            s = Sec(num, None, d0, d1, ln, 0, h.signal_first if i == 0 else 0,
                    h.signal_last if i == len(nums) - 1 else 0, (80, 70, 0))
            s.haul = k
            add(s)
        L.haul_recs.append(dict(index=k, ch=h.code_even, n=h.code_odd, first=h.first,
                                last=nums[-1], lamp0=h.lamp0, lamp1=h.lamp0 + len(nums) - 1,
                                arr_ch=h.arrow_even, arr_n=h.arrow_odd, run=h.run,
                                length=sum(h.lengths)))
    L.secs = secs

    # every plain or switch reference leads back; group and flag references are the
    # program's to resolve
    def nexts(s, d):
        f, a, b = ref_values(s.ref[d])
        if f >= 100:
            return []
        return [x for x in (a, b) if x]

    for s in secs.values():
        for d in (0, 1):
            for x in nexts(s, d):
                if x not in secs:
                    fail('section %d leads to missing section %d' % (s.num, x))
                t = secs[x]
                f, a, b = ref_values(t.ref[1 - d])
                if f < 100 and s.num not in (a, b) and (s.num, d) not in L.desc['chosen']:
                    fail('section %d -> %d does not lead back' % (s.num, x))
        if s.length <= 278 or s.length > 65000 or s.length % 10:
            fail('section %d: length %d dm' % (s.num, s.length))
        f0 = ref_values(s.ref[0])[0]
        f1 = ref_values(s.ref[1])[0]
        sw = (1 <= f0 <= 99) or (1 <= f1 <= 99)
        if sw != (s.div > 0):
            fail('section %d: a diverging length goes with a switch' % s.num)
        if (f0 or f1) and not s.speeds[2]:
            fail('section %d: no diverging speed' % s.num)
        for f in (f0, f1):
            if f >= 100 and f % 100 > 18:
                fail('section %d: group position %d beyond 18' % (s.num, f % 100))
        if max(s.speeds) > 91:
            fail('section %d: speed above 91 km/h' % s.num)
    for s in secs.values():
        for d in (0, 1):
            f, a, b = ref_values(s.ref[d])
            if 100 <= f < 200:
                # the straight next of a group is a receiving track of the station
                if not any(t.section == a and t.kind < 6 for t in desc['tracks'].get(s.code, [])):
                    fail('group of section %d: %d is no track of %d' % (s.num, a, s.code))

    # indication lamps: each once
    seen = {}

    def lamp(num, what):
        if num == 0:
            return
        if not desc['lamp_base'] <= num <= desc['lamp_last']:
            fail('lamp %d of %s outside the lamp list' % (num, what))
        if num in seen:
            fail('lamp %d used by %s and %s' % (num, seen[num], what))
        seen[num] = what

    for h in L.haul_recs:
        for n in range(h['lamp0'], h['lamp1'] + 1):
            lamp(n, 'haul %d' % h['index'])
        for n in (h['arr_ch'], h['arr_ch'] + 1, h['arr_n'], h['arr_n'] + 1):
            lamp(n, 'arrows of haul %d' % h['index'])
    for code, trs in desc['tracks'].items():
        for t in trs:
            for n in range(t.lamp, t.lamp + t.lamps):
                lamp(n, 'track %d of %d' % (t.number, code))
    for r in desc['sekz_lamps']:
        lamp(r.lamp, 'section %d' % r.section)
    L.switch_lamps = {}
    for i in desc['intermediate']:
        for sw, sec, l0 in ((i.switch_a, i.sa, i.lamp_sa), (i.switch_b, i.sb, i.lamp_sb)):
            for n in range(l0, l0 + 3):
                lamp(n, 'switch %d' % sw)
            L.switch_lamps[sw] = (sec, l0, l0 + 1, l0 + 2)
    for st in desc['main']:
        for n in st.consent:
            lamp(n, 'consent of %d' % st.code)
    for p in desc['pairs']:
        lamp(p.lamp1, 'pair of %d' % p.station)
        lamp(p.lamp2, 'pair of %d' % p.station)
    shared = {}
    for s in secs.values():
        for d in (0, 1):
            n = s.sig[d]
            if n:
                shared.setdefault(n, []).append(s.num)
    for n, ss in shared.items():
        if n in seen:
            fail('signal %d of section %s also shows %s' % (n, ss, seen[n]))
        if n in (281, 283, 338, 340):
            fail('lamp %d must not be a signal' % n)
        if not desc['lamp_base'] <= n <= desc['lamp_last']:
            fail('signal %d outside the lamp list' % n)
    L.signal_lamps = shared

    # switches: main-list switches get a Data_Str record, branch switches a bare entry
    L.switches = {}
    for s in secs.values():
        for d in (0, 1):
            f = ref_values(s.ref[d])[0]
            if 1 <= f <= 99:
                if f in L.switches:
                    fail('switch %d on two sections' % f)
                L.switches[f] = s.num
    L.nsw = max(L.switches)
    if sorted(L.switches) != list(range(1, L.nsw + 1)):
        fail('switch numbers not 1..%d' % L.nsw)

    # routes: walk each one as the reader does
    L.routes = {}
    for i in desc['intermediate']:
        c, t1, t2, a, b = i.code, i.track1, i.track2, i.switch_a, i.switch_b
        hl = next(h for h in L.haul_recs if h['n'] == c)['last']
        hf = next(h for h in L.haul_recs if h['ch'] == c)['first']
        L.routes[c] = [Route(11, 21, hl, t1, [a]), Route(11, 22, hl, t2, [100 + a]),
                       Route(21, 11, t1, hl, [a]), Route(22, 11, t2, hl, [100 + a]),
                       Route(31, 41, t1, hf, [b]), Route(32, 41, t2, hf, [100 + b]),
                       Route(41, 31, hf, t1, [b]), Route(41, 32, hf, t2, [100 + b])]
    L.routes.update(desc['routes'])
    for c, rs in L.routes.items():
        for r in rs:
            k1, k2, sa_, sb_, bytes_ = r.key1, r.key2, r.start, r.end, r.switches
            d = (k1 // 10) % 2
            cur, steps = sa_, 0
            while cur != sb_:
                f, a, b = ref_values(secs[cur].ref[d])
                if f == 0:
                    nxt = a
                elif f <= 99:
                    byte = next((x for x in bytes_ if x % 100 == f), None)
                    if byte is None:
                        fail('route %d-%d of %d: no position for switch %d' % (k1, k2, c, f))
                    nxt = a if byte < 100 else b
                else:
                    fail('route %d-%d of %d crosses a group' % (k1, k2, c))
                steps += 1
                if not nxt or steps > 10:
                    fail('route %d-%d of %d does not reach %d' % (k1, k2, c, sb_))
                cur = nxt
            if not secs[sa_].sig[d]:
                fail('route %d-%d of %d has no start signal' % (k1, k2, c))
    return L


# ---------------------------------------------------------------- picture

ROW = 10      # px between track rows
COLGAP = 8    # px between columns


def is_track(L, sec):
    return any(t.section == sec for trs in L.desc['tracks'].values() for t in trs)


def col_width(L, col):
    w = 16
    for sec, row in col:
        if is_track(L, sec):
            w = max(w, 40)
        elif sec in (x[0] for x in L.switch_lamps.values()):
            w = max(w, 24)
    return w


# Branch miniatures inside a fragment: small columns, one lamp per section or track
MROW = 6      # px between track rows
MGAP = 2      # px between columns
MTRACK = 10   # width of a track column


def mini_col_width(L, mini, col):
    if any(is_track(L, sec) for sec, _ in col):
        return mini.get('track', MTRACK)
    return mini.get('plain', 5)


def mini_width(L, mini):
    w = mini.get('x', 1)
    for part in mini['parts']:
        if part[0] == 'haul':
            w += part[2] + 1
        else:
            w += sum(mini_col_width(L, mini, c) for c in part[1]) + MGAP * (len(part[1]) - 1)
    return w


def draw_mini(L, g, cv, mini, x, by, lamprec, track_of, sekz_lamp):
    """Draws the miniature from the fragment's left edge x; returns the section ends and the
    column where the station's own columns begin (the last haul gap's end + 1)."""
    ends = {}
    cx = x + mini.get('x', 1)
    y0 = by + mini['y']
    for part in mini['parts']:
        if part[0] == 'haul':
            cx += part[2] + 1
            continue
        st_ends = {}
        for k, col in enumerate(part[1]):
            w = mini_col_width(L, mini, col)
            for sec, row in col:
                y = y0 + row * MROW
                cv.rect(cx, y - 2, cx + w - 1, y + 2, g.BLACK)
                st_ends[sec] = (cx, cx + w - 1, y)
                if sec in track_of:
                    n = track_of[sec].lamp
                elif sec in sekz_lamp:
                    n = sekz_lamp[sec]
                else:
                    fail('section %d of the miniature has no lamp' % sec)
                cv.rect(cx + 1, y - 1, cx + w - 2, y + 1, g.GREY, n)
                lamprec[n] = (cx + 1, y - 1, w - 2)
            cx += w + MGAP
        cx -= MGAP
        # joins: a stepped line across the gap, rising or falling in the middle column
        for sec in st_ends:
            for d in (0, 1):
                fs, a, b = ref_values(L.secs[sec].ref[d])
                if 100 <= fs < 200:
                    continue
                for nb in (a, b):
                    if nb not in st_ends:
                        continue
                    l, r = (sec, nb) if d == 1 else (nb, sec)
                    xa, ya = st_ends[l][1] + 1, st_ends[l][2]
                    xb, yb = st_ends[r][0] - 1, st_ends[r][2]
                    for xx in range(xa, xb + 1):
                        yy = yb if xx == xb else ya
                        lo, hi = (min(ya, yb), max(ya, yb)) if xx == xb and xb > xa else (yy, yy)
                        cv.rect(xx, lo - 1, xx, hi + 1, g.BLACK)
        ends.update(st_ends)
    return ends, cx


def draw(L, g):
    desc = L.desc
    track_of = {}
    for code, trs in desc['tracks'].items():
        for t in trs:
            if t.kind != 6:
                track_of[t.section] = t
    sekz_lamp = {r.section: r.lamp for r in desc['sekz_lamps']}
    sw_of_sec = {v[0]: (k, v) for k, v in L.switch_lamps.items()}
    frags = {}
    for st in desc['main']:
        code = st.code
        pic = desc['picture'][code]
        rows = [r for col in pic['cols'] for _, r in col]
        top = min(rows) * ROW - 14
        bottom = max(rows) * ROW + 14
        width = sum(col_width(L, c) for c in pic['cols']) + COLGAP * (len(pic['cols']) + 1)
        mini = pic.get('mini')
        if mini:
            mrows = [mini['y'] + r * MROW for p in mini['parts'] if p[0] == 'station'
                     for col in p[1] for _, r in col]
            top = min(top, min(mrows) - 4)
            bottom = max(bottom, max(mrows) + 4)
            width += mini_width(L, mini) - COLGAP
        frags[code] = dict(w=width, top=top, bottom=bottom, cols=pic['cols'], pic=pic)
    H = max(f['bottom'] - f['top'] for f in frags.values()) + 20
    W = sum(f['w'] for f in frags.values()) + 10 * (len(frags) + 1)
    cv = g.Canvas(W, H)
    lamprec = {}
    x = 10
    for st in desc['main']:
        code = st.code
        f = frags[code]
        pic = f['pic']
        by = 10 - f['top']
        f['x1'], f['y1'] = x, 10
        f['x2'], f['y2'] = x + f['w'] - 1, 10 + f['bottom'] - f['top']
        cx = x + COLGAP
        ends = {}
        mini_ends = {}
        if pic.get('mini'):
            mini_ends, cx = draw_mini(L, g, cv, pic['mini'], x, by, lamprec, track_of,
                                      sekz_lamp)
        for col in f['cols']:
            w = col_width(L, col)
            for sec, row in col:
                y = by + row * ROW
                cv.rect(cx, y - 2, cx + w - 1, y + 2, g.BLACK)
                ends[sec] = (cx, cx + w - 1, y)
                if sec in track_of:
                    _, _, l0, cnt, _ = track_of[sec]
                    seg = (w - 4) // cnt
                    for i in range(cnt):
                        # the first lamp is the direction-1 (right) end
                        pb = cx + w - 3 - i * seg
                        pa = pb - seg + 3
                        cv.rect(pa, y - 1, pb, y + 1, g.GREY, l0 + i)
                        lamprec[l0 + i] = (pa, y - 1, pb - pa + 1)
                elif sec in sw_of_sec:
                    sw, (s_, lc, lp, lm) = sw_of_sec[sec]
                    half = w // 2
                    cv.rect(cx + 1, y - 1, cx + half - 2, y + 1, g.GREY, lc)
                    lamprec[lc] = (cx + 1, y - 1, half - 2)
                    cv.rect(cx + half + 1, y - 1, cx + w - 2, y + 1, g.GREY, lp)
                    lamprec[lp] = (cx + half + 1, y - 1, w - 2 - half)
                    # the diverging leg: a short stub below the channel
                    cv.rect(cx + half - 3, y + 3, cx + half + 8, y + 7, g.BLACK)
                    cv.rect(cx + half - 2, y + 4, cx + half + 7, y + 6, g.GREY, lm)
                    lamprec[lm] = (cx + half - 2, y + 4, 10)
                elif sec in sekz_lamp:
                    n = sekz_lamp[sec]
                    cv.rect(cx + 2, y - 1, cx + w - 3, y + 1, g.GREY, n)
                    lamprec[n] = (cx + 2, y - 1, w - 4)
            cx += w + COLGAP
        # joins between the columns: a section and the one it leads to in direction 1
        joins = set()
        for sec in ends:
            sc = L.secs[sec]
            for d in (0, 1):
                fs, a, b = ref_values(sc.ref[d])
                if 100 <= fs < 200:
                    continue
                for nb in (a, b):
                    if nb in ends:
                        joins.add((sec, nb) if d == 1 else (nb, sec))
        for a, b in sorted(joins):
            xa, ya = ends[a][1] + 1, ends[a][2]
            xb, yb = ends[b][0] - 1, ends[b][2]
            if xb < xa:
                continue
            for xx in range(xa, xb + 1):
                yy = ya + (yb - ya) * (xx - xa) // max(1, xb - xa)
                cv.rect(xx, yy - 1, xx, yy + 1, g.BLACK)
        # signals: direction 0 above the left end, direction 1 below the right end; a lamp
        # shared by several sections is drawn once, on the first
        for col in f['cols']:
            for sec, row in col:
                s = L.secs[sec]
                x1, x2, y = ends[sec]
                for d in (0, 1):
                    n = s.sig[d]
                    if not n or n in lamprec:
                        continue
                    bx = x1 + 1 if d == 0 else x2 - 7
                    by1 = y - 7 if d == 0 else y + 3
                    if any(cv.get(xx, yy) != g.BG for yy in range(by1, by1 + 5)
                           for xx in range(bx, bx + 8)):
                        continue      # no room: the signal stays undrawn
                    cv.rect(bx, by1, bx + 7, by1 + 4, g.BLACK)
                    cv.rect(bx + 1, by1 + 1, bx + 6, by1 + 3, g.GREY, n)
                    lamprec[n] = (bx + 1, by1 + 1, 6)
        # entry signals, which lie on the end sections of the hauls, at the station's edge:
        # direction 1 below the left end of the entry section, direction 0 above the right end
        for h in desc['hauls']:
            first, last = h.first, h.first + len(h.lengths) - 1
            for d, sig, sec in ((1, L.secs[last].sig[1], h.after),
                                (0, L.secs[first].sig[0], h.before)):
                if not sig or sig in lamprec or sec not in ends:
                    continue
                x1, x2, y = ends[sec]
                bx = x1 + 1 if d == 1 else x2 - 7
                by1 = y + 3 if d == 1 else y - 7
                if any(cv.get(xx, yy) != g.BG for yy in range(by1, by1 + 5)
                       for xx in range(bx, bx + 8)):
                    fail('no room for the entry signal %d at section %d' % (sig, sec))
                cv.rect(bx, by1, bx + 7, by1 + 4, g.BLACK)
                cv.rect(bx + 1, by1 + 1, bx + 6, by1 + 3, g.GREY, sig)
                lamprec[sig] = (bx + 1, by1 + 1, 6)
        # the exit lamps of the paired groups beside their sections
        for p in desc['pairs']:
            if p.station != code:
                continue
            for sec, n in ((p.section1, p.lamp1), (p.section2, p.lamp2)):
                x1, x2, y = ends[sec]
                cv.rect(x1, y - 8, x1 + 7, y - 4, g.BLACK)
                cv.rect(x1 + 1, y - 7, x1 + 6, y - 5, g.GREY, n)
                lamprec[n] = (x1 + 1, y - 7, 6)
        f['base'] = (ends[pic.get('left', pic.get('right'))][0], by)
        f['ends'] = ends
        f['all_ends'] = {**mini_ends, **ends}
        x += f['w'] + 10
    L.canvas, L.lamprec, L.frags = cv, lamprec, frags

    # views: station view points and the haul ends relative to them
    main = desc['main']
    for v, view in enumerate(desc['views']):
        pts = {}
        for row in view['rows']:
            xx = row['x']
            for si in row['stations']:
                f = frags[main[si - 1].code]
                pts[si] = (xx + f['base'][0] - f['x1'], row['y'])
                if row['y'] + f['y2'] - f['base'][1] >= view['size'][1]:
                    fail('station %d below view %d' % (main[si - 1].code, v + 1))
                f['h'] = max(0, f['base'][1] - f['y1'] - 75)
                if row['y'] - 100 - f['h'] < 0:
                    fail('no room for the plate of %d in view %d' % (main[si - 1].code, v + 1))
                xx += f['w'] + view['haul_px']
            if xx - view['haul_px'] > view['size'][0]:
                fail('row of view %d too wide' % (v + 1))
        view['points'] = pts
    index = {st.code: st.index for st in main}
    # a haul drawn inside a fragment's miniature has that station at both ends
    inside = {p[1]: code for code, f in frags.items() if f['pic'].get('mini')
              for p in f['pic']['mini']['parts'] if p[0] == 'haul'}
    for h in L.haul_recs:
        h['drawn'] = h['index'] not in desc['undrawn_hauls']
        if not h['drawn']:
            h['a'] = h['b'] = 0
            h['off1'] = h['off2'] = (0, 0)
            continue
        if h['index'] in inside:
            code = inside[h['index']]
            A = B = index[code]
            fa = fb = frags[code]
            ra = fa['all_ends'][L.secs[h['first']].ref[0]]
            rb = fb['all_ends'][L.secs[h['last']].ref[1]]
        else:
            A, B = index[h['ch']], index[h['n']]
            fa, fb = frags[h['ch']], frags[h['n']]
            ra = fa['ends'][fa['pic']['right']]
            rb = fb['ends'][fb['pic']['left']]
        h['a'], h['b'] = A, B
        h['off1'] = (ra[1] + 1 - fa['base'][0], ra[2] - fa['base'][1])
        h['off2'] = (rb[0] - 1 - fb['base'][0], rb[2] - fb['base'][1])
        # the program finds the ends only where the channel stops exactly
        cv = L.canvas
        for (xe, ye), inner in (((ra[1] + 1, ra[2]), -1), ((rb[0] - 1, rb[2]), 1)):
            for yy in (ye - 2, ye + 2):
                if cv.get(xe, yy) != g.BG or cv.get(xe + inner, yy) != g.BLACK:
                    fail('haul %d: the channel does not end at (%d, %d)' % (h['index'], xe, ye))
        if A == B and not (ra[2] == rb[2] and rb[0] > ra[1]):
            fail('haul %d inside station %d is not straight' % (h['index'], A))
        for v, view in enumerate(desc['views']):
            p1 = (view['points'][A][0] + h['off1'][0], view['points'][A][1] + h['off1'][1])
            p2 = (view['points'][B][0] + h['off2'][0], view['points'][B][1] + h['off2'][1])
            n = h['last'] - h['first'] + 1
            need = [14, 32, 50, 68][n - 1] if n <= 4 else 73
            if p1[1] == p2[1] and p2[0] - p1[0] < need:
                fail('haul %d too short in view %d' % (h['index'], v + 1))
            if p1[1] == p2[1] or p2[0] <= p1[0]:
                pass
            else:
                fail('haul %d neither straight nor wrapped in view %d' % (h['index'], v + 1))
            if p2[0] < 36 or p1[0] > view['size'][0] - 37:
                fail('haul %d too near the edge in view %d' % (h['index'], v + 1))


# ---------------------------------------------------------------- Data.dat


def lower(L):
    """The numbered line as the records of its layout file."""
    desc = L.desc
    main = desc['main']
    hd = desc['header']
    views = desc['views']
    f = lf.LayoutFile(
        header=lf.Header(desc['title'], desc['id'], desc['variant'], L.nsw, desc['nsec'],
                         hd['graph_bg'], hd['scale'], hd['split_hour'], hd['clear_hour'],
                         hd['year']),
        fragments=[], views=[lf.View(v['size'][0], v['size'][1], v['clock_x']) for v in views],
        places=[], haul_drawings=[], lamp_first=desc['lamp_base'],
        lamps=[lf.LampPlace(*L.lamprec[n]) if n in L.lamprec else None
               for n in range(desc['lamp_base'], desc['lamp_last'] + 1)],
        section_lamps=[lf.SectionLamp(r.section, r.lamp) for r in desc['sekz_lamps']],
        stations=[],
        throats=[lf.Throat(*t, note='throat %d' % i) for i, t in enumerate(desc['throats'])],
        track_lists=[], switches=[], sections=[], routes_p=[], routes_m=[],
        pairs=[lf.PairedGroups(p.station, p.direction, (p.section1, p.section2), (p.lamp1, p.lamp2),
                               'station %d' % p.station)
               for p in desc['pairs']],
        stops=[lf.Stops(st.stops[0], st.stops[1], tuple(st.stop_minutes), 'station %d' % st.code)
               for st in main],
        haul_runs=[h['run'] for h in L.haul_recs],
        queues=[lf.Queue(tuple(q), 'queue %d' % i) for i, q in enumerate(desc['queues'])],
        freight_numbers=list(desc['freight_numbers']),
        plate_names=[st.plate for st in main], keypad_names=[st.keypad for st in main])
    for st in main:
        fr = L.frags[st.code]
        f.fragments.append(lf.Fragment((fr['x1'], fr['y1'], fr['x2'], fr['y2']), tuple(fr['base']),
                                       st.kind, st.km, tuple(st.consent), 'station %d' % st.code))
        f.places.append(lf.StationPlaces(
            [lf.Place(*v['points'][st.index], fr['h'], st.index in v.get('separators', ()))
             for v in views], 'station %d' % st.code))
    for i, h in enumerate(L.haul_recs, 1):
        if h['index'] != i:
            fail('haul %d listed as %d' % (h['index'], i))
        f.haul_drawings.append(lf.HaulDrawing(
            h['a'], h['b'], tuple(h['off1']), tuple(h['off2']), True, h['arr_ch'], h['arr_n'],
            h['lamp0'], h['lamp1'], h['first'], 'haul %d: %d - %d' % (h['index'], h['ch'], h['n'])))
    for st in main:
        code = st.code
        pairs = []
        for h in L.haul_recs:
            if h['index'] > 11 and code in (41, 46):
                if h['n'] == code:
                    pairs.append((h['index'], 1))
                continue
            if h['index'] > 11:
                continue
            if h['ch'] == code:
                pairs.append((h['index'], 0))
            if h['n'] == code:
                pairs.append((h['index'], 1))
        f.stations.append(lf.StationHauls(code, st.voice, pairs, 'station %d' % code))

    def tracks(code, gap, lamps=True, as_code=0):
        return lf.TrackList(as_code, gap, [
            lf.Track(t.section, t.lamp if lamps else 0, t.lamps if lamps else 0, t.number,
                     t.kind, 'track %d' % t.number)
            for t in desc['tracks'][code]], 'station %d' % code)

    for st in main:
        f.track_lists.append(tracks(st.code, st.gap))
    for s in desc['second']:
        f.track_lists.append(tracks(s.copy or s.code, s.gap, lamps=s.copy is None,
                                    as_code=s.code))
    for sw in sorted(L.switch_lamps):
        sec, lc, lp, lm = L.switch_lamps[sw]
        f.switches.append(lf.SwitchLamps(sec, sw, lc, lp, [lm], 'switch %d' % sw))
    for n in range(1, desc['nsec'] + 1):
        s = L.secs.get(n)
        if s is None:
            f.sections.append(None)
            continue
        f.sections.append(lf.Section(
            tuple(lf.Reference(*ref_values(s.ref[d])) for d in (0, 1)), s.length // 10,
            s.div // 10, (s.sig[0], s.sig[1]), tuple(s.speeds), 'section %d' % n))
    for code in [st.code for st in main] + [s.code for s in desc['second']]:
        rs = L.routes.get(code)
        if rs:
            f.routes_p.append(lf.RouteTable(code, [
                lf.Route((r.key1, r.key2), (0, 0), (r.start, r.end), list(r.switches))
                for r in rs],
                'station %d' % code))
    for blk in lf.THREAD_BLOCKS:
        for t in desc['timetable'].get(blk, []):
            if t.stops[-1].station != t.terminal:
                fail('thread %d does not end at %d' % (t.number, t.terminal))
            f.threads.setdefault(blk, []).append(
                lf.Thread(t.number, t.terminal, t.mark_start, t.mark_end, t.stops))
    for p in desc['plan']:
        if p.queue >= len(desc['queues']):
            fail('plan record %d: no queue %d' % (p.number, p.queue))
        f.plan.append(lf.PlanEntry(tuple(p), 'train %d' % p.number))
    names = {st.code: st.full for st in main}
    names.update(desc['names'])
    f.full_names = names
    return f


def data_dat(L, g):
    return lf.write(lower(L))


def check_names(desc, g):
    for st in desc['main']:
        pw = g.text_width(st.plate, g.PLATE_W, 'plate name')
        if pw > 99:
            fail('plate name %s is %d px' % (st.plate, pw))
        kw = g.text_width(st.keypad, g.KEYPAD_W, 'keypad name')
        if kw > 37:
            fail('keypad name %s is %d px' % (st.keypad, kw))


# ---------------------------------------------------------------- voices

# Rough formants (F1, F2, F3) of Russian vowels and voiced sounds, and noise bands of
# fricatives and bursts; enough for a selector call that sounds like speech.
VOWELS = {'а': (700, 1200, 2500), 'о': (500, 850, 2400), 'у': (320, 700, 2300),
          'э': (500, 1700, 2500), 'е': (450, 1900, 2600), 'и': (280, 2250, 2900),
          'ы': (300, 1500, 2400), 'я': (650, 1500, 2500)}
VOICED = {'м': (250, 1000, 2200), 'н': (250, 1400, 2500), 'л': (350, 1000, 2400),
          'р': (450, 1300, 2300), 'в': (300, 1100, 2300), 'д': (300, 1600, 2600),
          'б': (300, 900, 2200), 'г': (300, 1800, 2400), 'й': (280, 2200, 2900),
          'з': (300, 1600, 2600)}
NOISE = {'с': (4500, 9000), 'ш': (2000, 5000), 'ч': (2500, 6000), 'ф': (1200, 6000),
         'х': (1000, 3500), 'т': (3000, 7000), 'п': (600, 3000), 'к': (1500, 4000),
         'щ': (2500, 6000)}


def speak(text, f0, rate=11025):
    import random
    rnd = random.Random(len(text) * 1000 + f0)
    out = []
    phase = 0.0
    n_words = len(text.split())
    for wi, word in enumerate(text.split()):
        for i, ch in enumerate(word):
            if ch in VOWELS:
                dur, form, voiced, noise = 0.13, VOWELS[ch], True, None
            elif ch in VOICED:
                dur, form, voiced, noise = 0.06, VOICED[ch], True, None
            elif ch in NOISE:
                dur, form, voiced, noise = 0.08, None, False, NOISE[ch]
            else:
                continue
            n = int(rate * dur)
            for j in range(n):
                t = j / rate
                env = min(1.0, j / 120, (n - j) / 120)
                pitch = f0 * (1.0 + 0.08 * math.sin(math.pi * (wi + j / n) / max(1, n_words)))
                if voiced:
                    phase += pitch / rate
                    v = 0.0
                    for k, fr in enumerate(form):
                        # harmonics near the formant carry the energy
                        h = max(1, round(fr / pitch))
                        v += math.sin(2 * math.pi * h * phase) / (k + 1)
                    v *= 0.25 if ch in VOWELS else 0.12
                else:
                    lo, hi = noise
                    v = 0.0
                    for fr in (lo, (lo + hi) / 2, hi):
                        v += math.sin(2 * math.pi * fr * t + rnd.random() * 6.283)
                    v = 0.06 * v * (rnd.random() * 2 - 1)
                out.append(v * env)
        out += [0.0] * int(rate * 0.08)
    return out


def wav_rate(g, samples, rate):
    return g.wav(samples, rate)


def generate(desc, outdir, g):
    L = build(desc)
    check_names(desc, g)
    draw(L, g)
    files = {
        'Data.dat': data_dat(L, g),
        'Kavo.bmp': L.canvas.bmp(g.palette()),
        os.path.join('Sound', 'Ring.wav'): g.wav(g.sound_bell()),
        os.path.join('Sound', 'Msg.wav'): g.wav(g.sound_chime()),
        os.path.join('Sound', 'Err.wav'): g.wav(g.sound_buzz()),
    }
    for st in desc['main']:
        if st.kind != 1:
            continue
        voice = {1: 'woman', 2: 'man'}[st.voice]
        for k, phrase in enumerate(desc['phrases'], 1):
            # the station's own voice, and the other one for the second speaker folder
            for who, f0 in (('woman', 210), ('man', 115)):
                rel = os.path.join('Sound', '%02d' % st.code, who, 'disp%d.wav' % k)
                files[rel] = wav_rate(g, speak(phrase, f0 if who == voice else f0 + 5), 11025)
    g.write_files(outdir, files)
    return L

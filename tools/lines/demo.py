"""The demo line: four stations and junctions, codes 4 (left end) down to 1 (right end).

Direction 0 (even) runs to the left, towards the higher codes; direction 1 to the right.
Route keys: column 1 the left throat, 2 and 3 the left and right ends of the tracks (the key's
unit digit is the track number), 4 the right throat. Coordinates are pixels of a station's own
drawing: x to the right, y down, row 0 the main track.
"""
from line_records import Queue, Stop, Thread


def three_tracks(k, p, sw, left, right, spur):
    """Tracks 1 (row 0), 2 (row 16), 3 (row -16); switches sw = (a, b, c, d, e); the lead
    switch e on row 16 leads to `spur` (a siding or a yard switch on row 32)."""
    a, b, c, d, e = sw
    n = lambda s: p + '.' + s
    left_sig = [(1, None, 'R')] if left is None else [(1, left, 'L')]
    right_sig = [(0, None, 'L')] if right is None else [(0, right, 'R')]
    return [
        k.plain(n('L'), 0, 0, 24, left, n('swa'), 200, signals=left_sig, main=True),
        k.switch(n('swa'), a, 0, 25, 58, 33, +1, +1, 16, n('L'), n('swb'), n('swe'), main=True),
        k.switch(n('swb'), b, 0, 59, 92, 67, +1, -1, 16, n('swa'), n('T1'), n('T3'), main=True),
        k.switch(n('swe'), e, 16, 50, 78, 58, +1, +1, 16, n('swa'), n('T2'), spur),
        k.track(n('T1'), 1, 3, 0, 93, 170, n('swb'), n('swd'), 850, nlamps=2, main=True),
        k.track(n('T2'), 2, 2, 16, 79, 213, n('swe'), n('swc'), 800, nlamps=3),
        k.track(n('T3'), 3, 1, -16, 84, 179, n('swb'), n('swd'), 700, nlamps=3),
        k.switch(n('swd'), d, 0, 171, 204, 196, -1, -1, 16, n('swc'), n('T1'), n('T3'), main=True),
        k.switch(n('swc'), c, 0, 205, 238, 230, -1, +1, 16, n('R'), n('swd'), n('T2'), main=True),
        k.plain(n('R'), 0, 239, 263, n('swc'), right, 200, signals=right_sig, main=True),
    ]


def two_tracks(k, p, sw, left, right):
    """A passing loop: track 1 on row 0, track 2 on row 16, switches sw = (a, b)."""
    a, b = sw
    n = lambda s: p + '.' + s
    left_sig = [(1, None, 'R')] if left is None else [(1, left, 'L')]
    right_sig = [(0, None, 'L')] if right is None else [(0, right, 'R')]
    return [
        k.plain(n('L'), 0, 0, 24, left, n('swa'), 200, signals=left_sig, main=True),
        k.switch(n('swa'), a, 0, 25, 58, 33, +1, +1, 16, n('L'), n('T1'), n('T2'), main=True),
        k.track(n('T1'), 1, 3, 0, 59, 141, n('swa'), n('swb'), 900, nlamps=2, main=True),
        k.track(n('T2'), 2, 1, 16, 50, 150, n('swa'), n('swb'), 950, nlamps=3),
        k.switch(n('swb'), b, 0, 142, 175, 167, -1, +1, 16, n('R'), n('T1'), n('T2'), main=True),
        k.plain(n('R'), 0, 176, 200, n('swb'), right, 200, signals=right_sig, main=True),
    ]


def through_routes(k, p, left_from, left_to, right_from, right_to, tracks):
    """Receptions and departures on both sides for every track."""
    P = k.P
    r = []
    for t in tracks:
        T = '%s.T%d' % (p, t)
        r += [P(11, 20 + t, left_from, T), P(20 + t, 11, T, left_to),
              P(41, 30 + t, right_from, T), P(30 + t, 41, T, right_to)]
    return r


def describe(k):
    M = k.M
    A = three_tracks(k, 'A', (1, 2, 3, 4, 5), None, 'H1.first', 'A.S')
    A.append(k.plain('A.S', 32, 75, 130, 'A.swe', None, 300, signals=[(0, None, 'L')]))
    B = two_tracks(k, 'B', (6, 7), 'H1.last', 'H2.first')
    C = three_tracks(k, 'C', (8, 9, 10, 11, 12), 'H2.last', 'H3.first', 'C.Y')
    C += [
        k.switch('C.Y', 13, 32, 75, 104, 83, +1, +1, 16, 'C.swe', 'C.Y1', 'C.Y2',
                 speeds=(40, 40, 25)),
        k.Sec('C.Y1', 32, 105, 150, 'C.Y', None, 400, (40, 40), [(0, None, 'L')], 'track'),
        k.Sec('C.Y2', 48, 100, 150, 'C.Y', None, 350, (40, 40), [(0, None, 'L')], 'track'),
    ]
    D = two_tracks(k, 'D', (14, 15), 'H3.last', None)

    stations = [
        dict(code=4, name='Заречная', full='Заречн(ая/ой/ой/ой)', plate='ЗАРЕЧНАЯ',
             keypad='ЗАРЕЧНАЯ', tip=1, voice=1, sogl2=True, gap=6, stop_min=(3, 5),
             elements=A, track_order=['A.T1', 'A.T2', 'A.T3'], edge_left='A.L',
             routes=through_routes(k, 'A', 'A.L', 'A.L', 'H1.first', 'H1.first', (1, 2, 3)) + [
                 M(11, 24, 'A.L', 'A.S'), M(24, 11, 'A.S', 'A.L'),
                 M(11, 22, 'A.L', 'A.T2'), M(22, 11, 'A.T2', 'A.L')]),
        dict(code=3, name='Ольховый', full='Ольхов(ый/ому/ом/ого)', plate='ОЛЬХОВЫЙ',
             keypad='ОЛЬХОВЫЙ', tip=0, gap=6, stop_min=(1, 0), elements=B,
             track_order=['B.T1', 'B.T2'],
             routes=through_routes(k, 'B', 'H1.last', 'H1.last', 'H2.first', 'H2.first',
                                   (1, 2))),
        dict(code=2, name='Новая Ладога', full='Нов(ая/ой/ой/ой) Ладог(а/е/е/и)',
             plate='НОВАЯ ЛАДОГА', keypad='Н.ЛАДОГА', tip=2, gap=4, stop_min=(2, 5),
             elements=C, track_order=['C.T1', 'C.T2', 'C.T3'],
             routes=through_routes(k, 'C', 'H2.last', 'H2.last', 'H3.first', 'H3.first',
                                   (1, 2, 3)) + [
                 M(11, 25, 'H2.last', 'C.Y1'), M(11, 26, 'H2.last', 'C.Y2'),
                 M(25, 11, 'C.Y1', 'C.L'), M(26, 11, 'C.Y2', 'C.L')]),
        dict(code=1, name='Каменск', full='Ка&менск(/у/е/а)', plate='КАМЕНСК',
             keypad='КАМЕНСК', tip=0, gap=5, stop_min=(3, 0), elements=D,
             track_order=['D.T1', 'D.T2'], edge_right='D.R',
             routes=through_routes(k, 'D', 'H3.last', 'H3.last', 'D.R', 'D.R', (1, 2)) + [
                 M(31, 41, 'D.T1', 'D.R'), M(41, 31, 'D.R', 'D.T1')]),
    ]
    for st in stations:
        lx = min(e.x1 for e in st['elements'])
        rx = max(e.x2 for e in st['elements'])
        st['base'] = ((lx + rx) // 2, 0)

    hauls = [
        k.haul(1, 2, 'A.R', 'B.L', [1500, 1500, 1600, 1400], run=6),
        k.haul(2, 3, 'B.R', 'C.L', [2000, 1800, 2200], run=6),
        k.haul(3, 4, 'C.R', 'D.L', [1700, 1800], run=4),
    ]
    views = [
        dict(size=(1280, 320), clock_x=1190, haul_px=80,
             rows=[dict(y=160, x=40, stations=[1, 2, 3, 4])]),
        dict(size=(1024, 599), clock_x=934, haul_px=80, separators=(3,),
             rows=[dict(y=170, x=40, stations=[1, 2]), dict(y=440, x=60, stations=[3, 4])]),
    ]
    return dict(
        id='demo', title='Demo line',
        header=dict(graph_bg=0, scale=4, split_hour=12, clear_hour=6, year=2024),
        km0=100,
        stations=stations, hauls=hauls, views=views,
        edges=[(1, 'left'), (4, 'right')],
        second=[dict(code=5, name='Карьерная', full='Карьерн(ая/ой/ой/ой)', gap=5,
                     tracks=[('C.Y1', 1, 1), ('C.Y2', 2, 1)])],
        timetable={
            'Data_Graf_Pass_Ch': [Thread(2, 4, 0, 0, [Stop(1, 0, 800), Stop(2, 815, 817),
                                                      Stop(3, 0, 828), Stop(4, 840, 840)])],
            'Data_Graf_Pass_N': [Thread(1, 1, 0, 0, [Stop(4, 0, 900), Stop(3, 0, 912),
                                                     Stop(2, 925, 927), Stop(1, 945, 945)])],
        },
        queues=[Queue(4, 0, 0), Queue(1, 0, 0)],
        freight_numbers=[2002, 2098, 2001, 2099],
    )

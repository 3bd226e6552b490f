"""Data.dat as named records, and the one writer of the file.

Both kinds of line description end here: gen_line.py lowers an allocated line (the demo) and
gen_numbered.py a line described by number (the built-in line) into one LayoutFile, and
write() puts it into the 26 blocks in their order, code page 1251, CRLF. A record's `note` is
the comment written after it. A block the coming parts of the program add is added here once.
"""
from dataclasses import dataclass, field
from typing import List, Optional, Tuple

TERM = 65535


def fail(msg):
    raise SystemExit('gen_line: ' + msg)


@dataclass
class Header:
    title: str
    line_id: str
    variant: int
    switches: int
    sections: int           # the highest section number
    graph_bg: int
    scale: int
    split_hour: int
    clear_hour: int
    year: int


@dataclass
class Fragment:             # a station's piece of Kavo.bmp and where it goes
    rect: Tuple[int, int, int, int]
    base: Tuple[int, int]
    kind: int
    km: int
    consent: Tuple[int, int]
    note: str


@dataclass
class View:
    width: int
    height: int
    clock_x: int


@dataclass
class Place:                # a station in one view
    x: int
    y: int
    h: int
    separator: bool


@dataclass
class StationPlaces:
    places: List[Place]     # one per view
    note: str


@dataclass
class HaulDrawing:          # also the tracks that run to a picture's edge (drawn 0, no lamps)
    a: int
    b: int
    off1: Tuple[int, int]
    off2: Tuple[int, int]
    drawn: bool = False
    arrow_even: int = 0
    arrow_odd: int = 0
    lamp_first: int = 0
    lamp_last: int = 0
    first_section: int = 0
    note: Optional[str] = None


@dataclass
class LampPlace:
    x: int
    y: int
    shape: int


@dataclass
class SectionLamp:
    section: int
    lamp: int
    note: Optional[str] = None


@dataclass
class StationHauls:
    code: int
    voice: int
    hauls: List[Tuple[int, int]]  # (haul, side): 0 when the station is its dir-0 end
    note: str


@dataclass
class Throat:
    station: int
    flags: int
    haul: int
    lowest: int
    highest: int
    note: Optional[str] = None


@dataclass
class Track:
    section: int
    lamp: int
    lamps: int
    number: int
    kind: int
    note: str


@dataclass
class TrackList:
    code: int               # 0 for the main list
    gap: int
    tracks: List[Track]
    note: str


@dataclass
class SwitchLamps:
    section: int
    number: int
    common: int
    plus: int
    minus: List[int]
    note: str


@dataclass
class Reference:            # one direction of a section
    switch: int = 0         # switch, 100 + group or 200 + flag
    straight: int = 0
    diverging: int = 0


@dataclass
class Section:
    refs: Tuple[Reference, Reference]
    length: int             # metres
    length_div: int
    signals: Tuple[int, int]
    speeds: Tuple[int, int, int]  # passenger, freight, diverging
    note: str


@dataclass
class Route:
    keys: Tuple[int, int]
    lamps: Tuple[int, int]
    sections: Tuple[int, int]  # in front of the start signal, at the end
    switches: List[int]
    note: Optional[str] = None


@dataclass
class RouteTable:
    code: int
    routes: List[Route]
    note: str


@dataclass
class PairedGroups:
    station: int
    direction: int
    sections: Tuple[int, int]
    lamps: Tuple[int, int]
    note: str


@dataclass
class Stops:
    even_m: int
    odd_m: int
    minutes: Tuple[int, ...]
    note: str


@dataclass
class Thread:               # a timetable thread
    number: int
    last: int
    m1: int
    m2: int
    stops: List[Tuple[int, int, int]]  # (station, arrival, departure)


@dataclass
class Queue:
    values: Tuple[int, ...]
    note: Optional[str] = None


@dataclass
class PlanEntry:
    values: Tuple[int, ...]
    note: str


THREAD_BLOCKS = ('Data_Graf_Pass_Ch', 'Data_Graf_Pass_N', 'Data_Graf_Gruz_Ch', 'Data_Graf_Gruz_N')


@dataclass
class LayoutFile:
    header: Header
    fragments: List[Fragment]
    views: List[View]
    places: List[StationPlaces]
    haul_drawings: List[HaulDrawing]
    lamp_first: int
    lamps: List[Optional[LampPlace]]     # from lamp_first on
    section_lamps: List[SectionLamp]
    stations: List[StationHauls]
    throats: List[Throat]
    track_lists: List[TrackList]
    switches: List[SwitchLamps]
    sections: List[Optional[Section]]    # sections 1.. in order, None when unused
    routes_p: List[RouteTable]
    routes_m: List[RouteTable]
    pairs: List[PairedGroups]
    stops: List[Stops]
    haul_runs: List[int]                 # running minutes per haul
    threads: dict = field(default_factory=dict)  # block name -> [Thread]
    queues: List[Queue] = field(default_factory=list)
    freight_numbers: List[int] = field(default_factory=list)
    plan: List[PlanEntry] = field(default_factory=list)
    plate_names: List[str] = field(default_factory=list)
    keypad_names: List[str] = field(default_factory=list)
    full_names: dict = field(default_factory=dict)  # station code -> name template


def off(v):
    """An offset as the file holds it: 1000 + magnitude for a negative one."""
    return v if v >= 0 else 1000 - v


def write(f):
    out = []
    w = out.append

    def rec(vals, note=None):
        line = ', '.join(str(v) for v in vals)
        if note:
            line += '   ; ' + note
        w(line)

    hd = f.header
    w('; %s: layout generated by tools/gen_line.py from tools/lines/%s.py' % (hd.title, hd.line_id))
    rec([hd.variant], 'data-set variant')
    rec([len(f.fragments)], 'stations of the main list')
    rec([hd.switches], 'switches')
    rec([hd.sections + 1], 'sections plus one')
    rec([hd.graph_bg], 'graph background')
    rec([hd.scale], 'graph scale')
    rec([hd.split_hour], 'graph split hour')
    rec([hd.clear_hour], 'graph clearing hour')
    rec([hd.year], 'timetable year')

    w('[Data_Graph_Fragm]')
    for fr in f.fragments:
        rec(list(fr.rect) + list(fr.base) + [fr.kind, fr.km, fr.consent[0], fr.consent[1], 0],
            fr.note)
    w('[Data_Graph_Vid]')
    rec([len(f.views)])
    for v in f.views:
        rec([v.width, v.height + 1, v.clock_x])
    for sp in f.places:
        vals = []
        for p in sp.places:
            vals += [p.x, p.y, p.h, 1 if p.separator else 0]
        rec(vals, sp.note)
    w('[Data_Graph_Peregon]')
    for h in f.haul_drawings:
        rec([h.a, h.b, off(h.off1[0]), off(h.off1[1]), off(h.off2[0]), off(h.off2[1]),
             1 if h.drawn else 0, h.arrow_even, h.arrow_odd, h.lamp_first, h.lamp_last,
             h.first_section], h.note)
    rec([TERM])
    w('[Data_Graph_Lamp]')
    rec([f.lamp_first, len(f.lamps)], 'first lamp, count')
    for n, lp in enumerate(f.lamps, f.lamp_first):
        rec([lp.x, lp.y, lp.shape] if lp else [0, 0, 0], 'lamp %d' % n)
    w('[Data_Sekz]')
    for sl in f.section_lamps:
        rec([sl.section, sl.lamp], sl.note)
    rec([TERM])
    w('[Data_Stanz]')
    for st in f.stations:
        pairs = [v for hs in st.hauls for v in hs]
        rec([st.code, st.voice, len(st.hauls)] + pairs, st.note)
    w('[Data_Gorl_Stanz]')
    for t in f.throats:
        rec([t.station, t.flags, t.haul, t.lowest, t.highest], t.note)
    rec([TERM])
    w('[Data_Put]')
    for tl in f.track_lists:
        rec([tl.code, len(tl.tracks), tl.gap], tl.note)
        for t in tl.tracks:
            rec([t.section, t.lamp, t.lamps, t.number, t.kind], t.note)
    rec([TERM])
    w('[Data_Str]')
    width = max(len(s.minus) for s in f.switches)
    rec([1, 1, width], 'common, plus and minus lamps per record')
    for s in f.switches:
        rec([s.section, s.number, 0, s.common, s.plus] + s.minus + [0] * (width - len(s.minus)),
            s.note)
    rec([TERM])
    w('[Data_Gr_Str]')
    rec([TERM])
    w('[Data_Sl_Sekz]')
    for n, s in enumerate(f.sections, 1):
        if s is None:
            rec([0] * 13, 'section %d unused' % n)
            continue
        v = []
        for r in s.refs:
            v += [r.switch, r.straight, r.diverging]
        rec(v + [s.length, s.length_div, s.signals[0], s.signals[1]] + list(s.speeds), s.note)
    for blk, tables in (('Data_Marsh_P', f.routes_p), ('Data_Marsh_M', f.routes_m)):
        w('[%s]' % blk)
        for t in tables:
            width = max(1, max(len(r.switches) for r in t.routes))
            rec([t.code, len(t.routes), width], t.note)
            for r in t.routes:
                rec(list(r.keys) + list(r.lamps) + list(r.sections) + r.switches +
                    [0] * (width - len(r.switches)), r.note)
        rec([TERM])
    w('[Data_Spar_Gr_Str]')
    for p in f.pairs:
        rec([p.station, p.direction, p.sections[0], p.sections[1], p.lamps[0], p.lamps[1], 0],
            p.note)
    rec([TERM])
    w('[Data_Ost_Lok]')
    for s in f.stops:
        rec([s.even_m // 1000, s.even_m % 1000, s.odd_m // 1000, s.odd_m % 1000] +
            list(s.minutes), s.note)
    w('[Data_Peregon]')
    for i, run in enumerate(f.haul_runs, 1):
        rec([0, 0, 0, 0, 0, 0, run, 0, 0, 0, 0], 'haul %d' % i)
    for blk in THREAD_BLOCKS:
        w('[%s]' % blk)
        for t in f.threads.get(blk, []):
            vals = [t.number, 0, 0, 0, t.last, t.m1, t.m2]
            for c, a, d in t.stops:
                vals += [c, a, d]
            rec(vals, 'train %d' % t.number)
        rec([TERM])
    w('[Data_Podhod_Form]')
    for q in f.queues:
        rec(list(q.values), q.note)
    rec([TERM])
    w('[Data_Num_Poezd]')
    rec(f.freight_numbers)
    w('[Data_Plan_Form]')
    for p in f.plan:
        rec(list(p.values) + [0, 0, 0], p.note)
    rec([TERM])
    w('[DataS_RP_Name_Mnem]')
    for n in f.plate_names:
        w(n)
    w('[DataS_RP_Name_Manip]')
    for n in f.keypad_names:
        w(n)
    w('[DataS_Stanz_Name]')
    for c in range(1, max(f.full_names) + 1):
        w(f.full_names.get(c, '-'))
    for line in out:
        if not line.startswith('[') and '[' in line.split(']')[-1]:
            fail('bracket in a data line: ' + line)
    return ('\r\n'.join(out) + '\r\n').encode('cp1251')

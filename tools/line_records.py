"""Named records of a line described by number (tools/lines/builtin.py), read by name in
gen_numbered.py. Each is a tuple as well, so a table still reads as rows of numbers."""
from collections import namedtuple

# A station of the main list: its index in the list, code, full name template, plate and
# keypad names, kind, duty-officer voice (0 none, 1 woman, 2 man), gap on the graph, kilometre
# post, stopping points (even m, odd m), stop minutes (passenger, freight), consent lamps.
MainStation = namedtuple('MainStation', 'index code full plate keypad kind voice gap km stops '
                                        'stop_minutes consent')

# A haul: station codes of its dir-0 and dir-1 ends, first section, section lengths, first
# lamp, even and odd arrow lamps, entry signals on its first (dir 0) and last (dir 1)
# sections, the sections before the first and after the last, running minutes.
Haul = namedtuple('Haul', 'code_even code_odd first lengths lamp0 arrow_even arrow_odd '
                          'signal_first signal_last before after run')

# An intermediate station worked by the trainee: code, its two switch sections Sa and Sb,
# tracks 1 and 2, switches a and b, lamps of the tracks and of Sa (common, plus, minus) and
# Sb, signals of each track (dir 0, dir 1).
Intermediate = namedtuple('Intermediate', 'code sa sb track1 track2 switch_a switch_b '
                                          'lamp_track1 lamp_track2 lamp_sa lamp_sb '
                                          'signals1 signals2')

# A station track: its number, section, first lamp, lamp count, kind.
StationTrack = namedtuple('StationTrack', 'number section lamp lamps kind')

# A station of the second list: code, gap on the graph, the main-list station whose tracks it
# shares (None for its own).
SecondStation = namedtuple('SecondStation', 'code gap copy')

# A duty officer's throat: station, flags, haul, lowest and highest code it serves.
Throat = namedtuple('Throat', 'station flags haul lowest highest')

# Paired switch groups: station, direction, their two sections and two lamps.
Pair = namedtuple('Pair', 'station direction section1 section2 lamp1 lamp2')

# A formation queue: station, report group, report page.
Queue = namedtuple('Queue', 'station group page')

# A section of a line described by number: station code, its references in direction 0 and 1
# (a next section number, 0 the end of the line, or one of the references below), length and
# diverging length in decimetres, entry signals of direction 0 and 1, speeds (passenger,
# freight, diverging) in km/h.
Section = namedtuple('Section', 'code ref0 ref1 length div signal0 signal1 speeds')

# References of a section in one direction: a switch with its plus and minus next sections;
# a switch group whose straight next is a receiving track of the station; a two-state flag
# with its next section in each state.
SwitchRef = namedtuple('SwitchRef', 'switch plus minus')
GroupRef = namedtuple('GroupRef', 'group track')
FlagRef = namedtuple('FlagRef', 'flag first second')

# The lamp that shows a plain section.
SectionLamp = namedtuple('SectionLamp', 'section lamp')

# A train route of a station: start and end keys, the sections before the start signal and
# at the end, the switch bytes (position * 100 + switch).
Route = namedtuple('Route', 'key1 key2 start end switches')

# A timetable thread: train number, terminal station, start and end marks, its stops.
Thread = namedtuple('Thread', 'number terminal mark_start mark_end stops')
# A stop of a thread: station code, arrival and departure (hhmm; arrival 0 passing through).
Stop = namedtuple('Stop', 'station arrive depart')

# A record of the formation plan: time (hhmm), train number, queue, the train it turns round
# from (0 none), origin, destination, category.
PlanRecord = namedtuple('PlanRecord', 'time number queue turnaround origin destination category')

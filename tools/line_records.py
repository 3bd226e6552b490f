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

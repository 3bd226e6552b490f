#pragma once
// The formation plan and the timetable: the one source of timetable times and stop lengths.
#include <cstddef>
#include <cstdint>
#include <vector>
#include <functional>

namespace dnc {

// Timetable answers for a train (kind, number) at a station, in minutes:
// 0 stop length; 1 the timetable time of day (arrival, or departure where it does not arrive);
// 2 minutes left until its departure; 3 minutes until departure for a passing train, else the
// stop length; 4 stop length also where it passes; 5 the station's passenger minimum (kinds 2
// and 3); 6 minutes until the mode-1 time. Stop lengths draw from R as the stop rules say.
int32_t VichVremStoyanki(uint8_t stationCode, uint8_t kind, uint16_t number, uint8_t mode);

// The thread of a train number in a timetable block: the index of its first value, or -1. A
// walk that reaches the next block's start without the block's end mark is the block's data
// error (clock stopped, error dialog) and gives -1.
int32_t FindThread(bool pass, uint16_t number);

// The start index of every record of the formation plan, in order. A record that runs past the
// numbers of the file is the block's data error (clock stopped, error dialog); the walk ends there.
std::vector<size_t> PlanRecords();
// The train numbers of the plan's records.
std::vector<uint16_t> PlanNumbers();
// Every 10 model minutes (tenth 1 of second 0): the jam check, then the plan's trains due within
// 12 hours queued (passenger and suburban trains on their running days only).
void Obr_Plan_Form();
// The plan record starting at rec runs on date (day * 100 + month).
bool ProvDatyKurs(size_t rec, int32_t date);
// A numbered train has left the line: the turnaround train that the plan forms from it is queued.
void Formir_Oborot(int32_t arriving);

}  // namespace dnc

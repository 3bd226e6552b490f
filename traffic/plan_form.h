#pragma once
// The formation plan and the timetable. Until they are built their routines are hooks that the
// movement calls: empty, they answer 0 and do nothing.
#include <cstdint>
#include <functional>

namespace dnc {

// Timetable answers for a train (kind, number) at a station, in minutes: 0 the stop length,
// 1 the timetable time of day, 4 the stop length also where it passes.
extern std::function<int32_t(uint8_t kod_stanz, uint8_t vid, uint16_t nomer, uint8_t rejim)>
    VichVremStoyanki;
// A numbered train has left the line: its turnaround is planned.
extern std::function<void(uint16_t nomer)> Formir_Oborot;

}  // namespace dnc

#pragma once
// Where trains stop and what they do while they stand: stopping points at stations, work
// points of maintenance trains, the first second of a stop and every standing second.
#include <cstdint>

#include "core/poezd.h"

namespace dnc {

// The station stopping point of a passenger or suburban train (within 5 km ahead).
void ProvOstanovkiNaSt(TRec_Poezd& p);
// The work points of a maintenance train, then a track of its work station.
void ProvHozRaboty(TRec_Poezd& p);
// A reserve locomotive or maintenance train whose head has just entered a track of its origin.
void StopAtOrigin(TRec_Poezd& p);

// A console station: a main-list station whose duty officer is on the console, or (variant 1)
// 85 or 86.
bool ConsoleStation(uint8_t code);

// The standing second of the train at index i (after the first second's work when f_stoyanka
// is 0); k is the station under its head. A turn-back may append a copy that evicts an earlier
// record: i then drops by one. False when the rest of the second is skipped.
bool StandingSecond(int32_t& i, uint8_t k);

}  // namespace dnc

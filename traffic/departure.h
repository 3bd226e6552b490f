#pragma once
// The departure decision of a train at a station, the track a station receives an approaching
// train on, and the free tracks of a station. They only read the model.
#include <cstdint>

#include "traffic/ochered.h"

namespace dnc {

// Departure decisions.
namespace DepartureDecision {
inline constexpr uint8_t Never = 0;     // may not leave
inline constexpr uint8_t LaterRoute = 1;  // not now: a route the same way, or the train ahead
inline constexpr uint8_t Later = 2;      // not now: stop, another train first, exits busy
inline constexpr uint8_t Now = 3;      // leave now
}  // namespace DepartureDecision

uint16_t VichSekzPoezdaNaPuti(uint16_t s, uint16_t d);
uint16_t VichSekzOtprPoezda(uint16_t s, uint16_t d);
// q stands for the train at the approach of 54 from queue 5 (c = 55); nullptr otherwise.
uint8_t VichVozmOtprPoezda(uint16_t c, uint16_t s, uint16_t d, const TRec_Poezd_Ochered* q = nullptr);
uint8_t VichPutPriema(uint16_t c, uint16_t s, uint16_t d);
// M = 0 chooses a track (0 none), any other M counts the usable tracks. Only the built-in line's
// staff look for tracks: other variants answer 0.
uint8_t VichSvobPut(uint8_t c, uint8_t kind, uint8_t direction, uint8_t K, uint8_t P, uint8_t M);

}  // namespace dnc

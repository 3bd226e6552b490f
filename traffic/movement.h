#pragma once
// Train movement: the train part of every tick body (TPoezd::Dvij, traffic/movement.cpp) and
// the two routines through which trains draw their threads on the executed graphs.
#include <cstdint>
#include <string>

#include "core/poezd.h"

namespace dnc {

// The next piece of the train's thread on both executed graphs (mode 0 movement, 1 and 2 for
// the reports and the acceptance).
void RisPoezdNaGID(TRec_Poezd& p, uint8_t aspect, uint8_t mode);
// The head's place on its haul in percent of the haul's length from the end it entered by;
// -1 when the head is not on a haul.
int32_t VichPolojNaPer(const TRec_Poezd& p);

// The training faults a train reports once while they stand.
namespace FaultMark {
inline constexpr uint8_t Km = 1;
inline constexpr uint8_t Length = 2;
}  // namespace FaultMark

// The speed graph's label text of a train (whole seconds), without the 16 blanks the speed
// graphs write after it.
std::string SpeedLabelText(const TRec_Poezd& p);
// The same text written over t (its room is kept: the movement builds one for every train every
// model second).
void SpeedLabelText(const TRec_Poezd& p, std::string& t);

}  // namespace dnc

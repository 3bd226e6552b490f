#pragma once
// The automatic duty officers of the built-in line: the stations the trainee does not work carry
// out their stored route tasks, open one signal by themselves, send and receive the trains of
// the branch stations 53 and 54 (asking the dispatcher where a departure or a pass needs his
// word), and do the locomotive work of throat 15 and the run-round of single locomotives at 48
// and 86. Everything they remember lies in the throat records, the trains' report fields and the
// switch-group positions.
#include <cstdint>

namespace dnc {

// Report states of a train worked by the automatic duty officers (f_dokl_tip).
namespace AutoReport {
inline constexpr uint8_t None = 0;
inline constexpr uint8_t Offered = 16;  // the departure (or pass) is offered when the countdown ends
inline constexpr uint8_t Agreed = 17;  // agreed: the route is requested once the countdown is 0
inline constexpr uint8_t Held = 19;     // declined: the train is held
}  // namespace AutoReport

// One call per model tenth, variant 1 only.
void Avto_DSP();

}  // namespace dnc

#pragma once
// The acceptance requests of the built-in line and the trains that have reached their
// destination. At five approach sections a waiting train makes the station's duty officer offer
// the dispatcher a reception (or a set-out) track; a confirmation stores the task that the
// automatic duty officers carry out. Trains that have stood out their stop at the destination
// are cleared away: consists vanish, freight trains uncouple, and the exits of 41 and 52 are set.
#include <cstdint>

namespace dnc {

// Request states of a throat (f_vrem_zapros) besides the idle 0 and the countdown 10..20.
namespace RequestState {
inline constexpr uint16_t OnScreen = 0xFFFF;  // the request is on screen
inline constexpr uint16_t NoTrack = 0xF000;   // no free track: wait for one
inline constexpr uint16_t Refused = 0xD000;      // + s: a refused train, asked again after s
inline constexpr uint16_t RefusedOwn = 0xE000; // + s: a refused consist of the station itself
}  // namespace RequestState

// One call per tick body; nothing outside variant 1.
void Zapros_Priema();

}  // namespace dnc

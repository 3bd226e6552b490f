#pragma once
// The reports of the simulated staff: the duty officers report arrivals, departures and
// passings, ask for a number for a train without one and report a train ready to depart, asking
// whether to send it; drivers stopped for work on a haul report over the radio.
#include <cstdint>

namespace dnc {

// Report states of a train (f_dokl_tip).
namespace Kody_Dokl {
inline constexpr uint8_t None = 0;
inline constexpr uint8_t Arrived = 1;
inline constexpr uint8_t Departed = 2;
inline constexpr uint8_t Passed = 3;
inline constexpr uint8_t WantsNumber = 5;          // the train wants a number
inline constexpr uint8_t Ready = 6;          // ready to depart, not yet reported
inline constexpr uint8_t TaskSet = 7;        // a departure task is set: waiting for the signal
inline constexpr uint8_t AskAgain = 8;         // the departure was not possible: ask again
inline constexpr uint8_t Refused = 9;          // the trainee declined: ask again later
inline constexpr uint8_t Working = 20;        // a driver stopped on a haul for work
inline constexpr uint8_t WorkDone = 30;  // the driver finished the work
}  // namespace Kody_Dokl

// One call each per tick body, duty officers first.
void Doklad_DSP();
void Doklad_Mash();

}  // namespace dnc

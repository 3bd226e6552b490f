#pragma once
// The reports of the simulated staff: the duty officers report arrivals, departures and
// passings, ask for a number for a train without one and report a train ready to depart, asking
// whether to send it; drivers stopped for work on a haul report over the radio.
#include <cstdint>

namespace dnc {

// Report states of a train (f_dokl_tip).
namespace Kody_Dokl {
inline constexpr uint8_t Net = 0;
inline constexpr uint8_t Pribyl = 1;
inline constexpr uint8_t Otpravilsya = 2;
inline constexpr uint8_t Prosledoval = 3;
inline constexpr uint8_t Nomer = 5;          // the train wants a number
inline constexpr uint8_t Gotov = 6;          // ready to depart, not yet reported
inline constexpr uint8_t Zadanie = 7;        // a departure task is set: waiting for the signal
inline constexpr uint8_t Povtor = 8;         // the departure was not possible: ask again
inline constexpr uint8_t Otkaz = 9;          // the trainee declined: ask again later
inline constexpr uint8_t Rabota = 20;        // a driver stopped on a haul for work
inline constexpr uint8_t Rabota_Konec = 30;  // the driver finished the work
}  // namespace Kody_Dokl

// One call each per tick body, duty officers first.
void Doklad_DSP();
void Doklad_Mash();

}  // namespace dnc

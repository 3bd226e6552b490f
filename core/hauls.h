#pragma once
// Hauls between stations: occupancy checks, take and release by departures, the direction
// change and the approach bell.
#include <cstdint>
#include <functional>

#include "core/layout.h"

namespace dnc {

// True when the haul has no sections of its own (first section 65534, or none at all).
bool HaulWithoutSections(const TRec_Peregon& p);

// Checks over all sections of a haul (ProvSvobPer).
namespace HaulCheck {
inline constexpr uint8_t NoneOccupied = 0;
inline constexpr uint8_t AllFree = 1;
inline constexpr uint8_t NoneLocked = 2;
inline constexpr uint8_t NoTrainHeadingInDirection1 = 3;  // no passenger train heading into one
inline constexpr uint8_t NoTrainHeadingInDirection0 = 4;
}  // namespace HaulCheck

// Operations on a haul (Zad_Perev_Blokir).
namespace HaulOp {
inline constexpr uint8_t Take = 0;
inline constexpr uint8_t DropDirectionChange = 1;
inline constexpr uint8_t Release = 2;
inline constexpr uint8_t TestDirection = 3;
inline constexpr uint8_t TestCanTake = 4;
}  // namespace HaulOp

bool ProvSvobPer(uint8_t haul, uint8_t check);
// A passenger or suburban train is heading into the section in that direction.
bool ProvPoezdZaSekz(uint16_t section, uint8_t direction);
// A HaulOp on the haul in the direction. Haul 255 is no haul: true.
bool Zad_Perev_Blokir(uint8_t haul, uint8_t direction, uint8_t operation);
// Sections of the haul that are locked, or occupied with a train's head on them.
int32_t VichKolZanSekzPer(const TRec_Peregon& p);
// The tick's direction changes and approach bell, over every haul.
void SmenaNapr(TPeregon& list);
void ZvonokPodhod(TPeregon& list);

}  // namespace dnc

#pragma once
// Hauls between stations: occupancy checks, take and release by departures, the direction
// change and the approach bell.
#include <cstdint>
#include <functional>

#include "core/layout.h"

namespace dnc {

// True when the haul has no sections of its own (first section 65534, or none at all).
bool PeregonBezSekz(const TRec_Peregon& p);

// Checks over all sections of a haul: 0 none occupied, 1 all free, 2 none locked, 3 / 4 no
// passenger train heading into any of them in direction 1 / 0.
bool ProvSvobPer(uint8_t per, uint8_t proverka);
// A passenger or suburban train is heading into the section in direction napr.
bool ProvPoezdZaSekz(uint16_t sekz, uint8_t napr);
// Operations 0 take, 1 drop the direction change, 2 release, 3 test the direction, 4 test that
// it can be taken. Haul 255 is no haul: true.
bool Zad_Perev_Blokir(uint8_t per, uint8_t napr, uint8_t operaziya);
// Sections of the haul that are locked, or occupied with a train's head on them.
int32_t VichKolZanSekzPer(const TRec_Peregon& p);
// The tick's direction changes and approach bell, over every haul.
void SmenaNapr(TPeregon& spisok);
void ZvonokPodhod(TPeregon& spisok);

}  // namespace dnc

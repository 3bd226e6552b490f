#pragma once
// Small in-memory models for the interlocking tests: empty lists of the wanted sizes and
// helpers to join sections and to place lamps on a small diagram picture.
#include <cstdint>

#include "core/layout.h"
#include "platform/bitmap.h"

namespace dnc::test {

// Resets the core and creates sections 1..sections, lamps 0..lamps-1, switches 1..switches, hauls
// 1..hauls and stations 1..stations (codes 1, 2, ...), every record at its start values.
void NewModel(int sections, int lamps, int switches = 0, int hauls = 0, int stations = 0);

// s is followed by t in direction 0 and t by s in direction 1 (straight route).
void Link(uint16_t s, uint16_t t);
// Joins a, a+1, ..., b in one straight run.
void Chain(uint16_t a, uint16_t b);

// A switch with one section and its lamps for each position.
void Switch1(uint8_t index, uint16_t section, std::vector<uint16_t> common, std::vector<uint16_t> plus,
              std::vector<uint16_t> minus);
// A haul over sections first..last whose lamps start at firstLamp; arrows at ch/ch+1 and n/n+1.
void Haul1(uint8_t index, uint16_t first, uint16_t last, uint16_t firstLamp, uint16_t evenArrow,
              uint16_t oddArrow);
// A track of station st (index) with its lamps.
void Put(int st, uint16_t section, uint8_t trackNumber, uint16_t lamp, uint8_t lampCount);

// Stations 1..n (added to the list as far as it is shorter) get codes 1..n, a name, a duty
// officer and their two route slots, so that their task dialogs open.
void DutyOfficers(int n);

// A 4-bit picture in the background slot.
platform::Bitmap TestCanvas(int w = 120, int h = 60);
// Places lamp n on the picture: a grey bar of w x h pixels at (x, y) with shape f.
void PlaceLamp(platform::Bitmap& c, uint32_t n, uint16_t x, uint16_t y, uint16_t f);

}  // namespace dnc::test

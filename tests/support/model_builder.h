#pragma once
// Small in-memory models for the interlocking tests: empty lists of the wanted sizes and
// helpers to join sections and to place lamps on a small diagram picture.
#include <cstdint>

#include "core/layout.h"
#include "platform/bitmap.h"

namespace dnc::test {

// Resets the core and creates sections 1..sekz, lamps 0..lamp-1, switches 1..strelok, hauls
// 1..peregonov and stations 1..stanz (codes 1, 2, ...), every record at its start values.
void NovayaModel(int sekz, int lamp, int strelok = 0, int peregonov = 0, int stanz = 0);

// s is followed by t in direction 0 and t by s in direction 1 (straight route).
void Svyaz(uint16_t s, uint16_t t);
// Joins a, a+1, ..., b in one straight run.
void Cep(uint16_t a, uint16_t b);

// A switch with one section and its lamps for each position.
void Strelka1(uint8_t nom, uint16_t sekz, std::vector<uint16_t> obsh, std::vector<uint16_t> plus,
              std::vector<uint16_t> minus);
// A haul over sections perv..posl whose lamps start at lamp_perv; arrows at ch/ch+1 and n/n+1.
void Peregon1(uint8_t nom, uint16_t perv, uint16_t posl, uint16_t lamp_perv, uint16_t napr_ch,
              uint16_t napr_n);
// A track of station st (index) with its lamps.
void Put(int st, uint16_t sekz, uint8_t nom_put, uint16_t lamp, uint8_t kol_lamp);

// Stations 1..n (added to the list as far as it is shorter) get codes 1..n, a name, a duty
// officer and their two route slots, so that their task dialogs open.
void DutyOfficers(int n);

// A 4-bit picture in the background slot.
platform::Bitmap Holst(int w = 120, int h = 60);
// Places lamp n on the picture: a grey bar of w x h pixels at (x, y) with shape f.
void Lampa(platform::Bitmap& c, uint32_t n, uint16_t x, uint16_t y, uint16_t f);

}  // namespace dnc::test

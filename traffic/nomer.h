#pragma once
// Train numbers: the label shown, and the direction a train runs between two codes.
#include <cstdint>
#include <string>

namespace dnc {

// The number label: the decimal number and one letter group per special condition, in bit
// order (heavy "Т", long "Д", explosives "ВМ", out-of-gauge "Н"); number 0 is "----".
std::string FormNomerStr(uint16_t nomer, uint16_t osob);

// Direction of travel from origin to destination: 1 (odd) only on the built-in line, toward the
// places beyond it (codes from 100) or toward lower codes; else 0.
uint8_t VichNaprDvij(uint8_t st_form, uint8_t st_nazn);

}  // namespace dnc

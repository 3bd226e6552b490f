#pragma once
// Train numbers as they are shown.
#include <cstdint>
#include <string>

namespace dnc {

// The number label: the decimal number and one letter group per special condition, in bit
// order (heavy "Т", long "Д", explosives "ВМ", out-of-gauge "Н"); number 0 is "----".
std::string FormNomerStr(uint16_t nomer, uint16_t osob);

}  // namespace dnc

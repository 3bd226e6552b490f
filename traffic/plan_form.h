#pragma once
// The formation plan and the timetable (not built yet): VichVremStoyanki reaches its hook; an
// empty hook answers 0.
#include <cstdint>
#include <functional>

namespace dnc {

int32_t VichVremStoyanki(uint8_t kod_stanz, uint8_t vid, uint16_t nomer, uint8_t rejim);

extern std::function<int32_t(uint8_t, uint8_t, uint16_t, uint8_t)> VichVremStoyanki_Hook;

}  // namespace dnc

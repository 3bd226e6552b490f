#include "traffic/plan_form.h"

namespace dnc {

std::function<int32_t(uint8_t, uint8_t, uint16_t, uint8_t)> VichVremStoyanki_Hook;

int32_t VichVremStoyanki(uint8_t kod_stanz, uint8_t vid, uint16_t nomer, uint8_t rejim) {
    return VichVremStoyanki_Hook ? VichVremStoyanki_Hook(kod_stanz, vid, nomer, rejim) : 0;
}

}  // namespace dnc

#include "traffic/nomer.h"

#include "core/layout.h"

namespace dnc {

std::string FormNomerStr(uint16_t nomer, uint16_t osob) {
    if (nomer == 0) return "----";
    static const char* const bukvy[4] = {"Т", "Д", "ВМ", "Н"};
    std::string s = std::to_string(nomer);
    for (int b = 0; b < 4; ++b)
        if (osob & (1u << b)) s += bukvy[b];
    return s;
}

uint8_t VichNaprDvij(uint8_t st_form, uint8_t st_nazn) {
    if (Var_Dannyh != 1) return 0;
    if (st_nazn >= 100) return 1;
    if (st_form < 100 && st_nazn < st_form) return 1;
    return 0;
}

}  // namespace dnc

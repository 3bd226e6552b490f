#include "traffic/nomer.h"

namespace dnc {

std::string FormNomerStr(uint16_t nomer, uint16_t osob) {
    if (nomer == 0) return "----";
    static const char* const bukvy[4] = {"Т", "Д", "ВМ", "Н"};
    std::string s = std::to_string(nomer);
    for (int b = 0; b < 4; ++b)
        if (osob & (1u << b)) s += bukvy[b];
    return s;
}

}  // namespace dnc

#pragma once
// What the keypad's key routine was given: the code of the key it holds down (0 when none),
// found by the key's place; the key is released again.
#include <cstdint>

#include "console/manipulator.h"

namespace dnc::test {

inline uint16_t HeldKey() {
    if (Klav_Najata != 1) return 0;
    uint16_t found = 0;
    for (uint16_t k = 1; k < 256 && !found; ++k) {
        int x, y;
        if (KeyPlace(k, x, y) && x == HeldKeyX && y == HeldKeyY) found = k;
    }
    ReleaseKey();
    return found;
}

}  // namespace dnc::test

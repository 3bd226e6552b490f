#pragma once
// The traffic reports as the rest of the console reaches them. Not built yet: the hook stays
// empty until then and is replaced by a direct call when its Part lands.
#include <cstdint>
#include <functional>

namespace dnc {

// Shows report kod (1..4: Alt+F1..F4).
inline std::function<void(uint16_t kod)> Klav_Spravka;

}  // namespace dnc

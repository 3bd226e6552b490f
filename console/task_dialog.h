#pragma once
// The duty officers' task dialog as the rest of the console reaches it. Not built yet: the hook
// stays empty until then and is replaced by a direct call when its Part lands.
#include <cstdint>
#include <functional>

namespace dnc {

// Opens a station's task dialog (the Shift variants of the station keys and right clicks).
inline std::function<void(uint8_t stanz)> Klav_ZadanDSP;

}  // namespace dnc

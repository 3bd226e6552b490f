#pragma once
// The train graphs as the rest of the model reaches them. Their windows are not built yet: the
// hooks below stay empty until then, and each is replaced by a direct call when its Part lands.
#include <cstdint>
#include <functional>
#include <string>

namespace dnc {

// Saves the executed-graph pictures with the state file (GID.bmp, GID_dop.bmp).
inline std::function<void()> Sost_Kartinki_GID;
// Saves one picture of the graph windows under the name given ("Speed.bmp", "GDP.bmp",
// "PGD.bmp"); the close decides which pictures are written.
inline std::function<void(const std::string& name)> Zakr_SohrKartinku;
// The window toggles of the action list (kod: 0 Tab, 1 Ctrl+Tab, 2 backslash, 3 grave accent).
inline std::function<void(uint16_t kod)> Klav_Okno;

}  // namespace dnc

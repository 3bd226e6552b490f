#pragma once
// The graph windows as the other windows reach them. Not built yet: the hooks stay empty until
// then and are replaced by direct calls when their Parts land.
#include <functional>

namespace dnc {

// A graph window's own up (true) or down action for the wheel; window as in KudaKoleso
// (1 normative, 2 speed, 3 executed, 4 second executed).
inline std::function<void(int window, bool up)> Koleso_Okna;
// Redraws the time line of every graph window (its colour or width changed in the settings).
inline std::function<void()> RedrawGraphTimeLines;

}  // namespace dnc

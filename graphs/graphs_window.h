#pragma once
// What the other windows ask of the graph windows.

namespace dnc {

// A graph window's own up (true) or down action for the wheel; window as in WheelTargets
// (1 normative, 2 speed, 3 executed, 4 second executed). A window not open does nothing.
void GraphWheel(int window, bool up);
// Redraws the time line of every open graph window (its colour or width changed in the settings).
void RedrawGraphTimeLines();

}  // namespace dnc

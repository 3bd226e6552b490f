#pragma once
// The application's hint pause: how long the pointer rests on a control before its hint shows.
// Windows may raise it (a graph shows hints of its own) or hold it down.
namespace dnc::platform::qt {

constexpr int kHintPauseDefault = 500;  // milliseconds

int hintPause();
// Sets the pause for every window of the application (installs the style that answers it).
void setHintPause(int ms);

}  // namespace dnc::platform::qt

#pragma once
// The application's hint pause: how long the pointer rests on a control before its hint shows.
// Windows may raise it (a graph shows hints of its own) or hold it down.
class QWidget;

namespace dnc::platform::qt {

constexpr int kHintPauseDefault = 500;  // milliseconds

int hintPause();
// Sets the pause for every window of the application (installs the style that answers it).
void setHintPause(int ms);

// While the pointer enters w, a pause above 500 ms (a graph raises it for hints of its own) is
// set back to 500 ms and a hint still shown under the longer pause is dropped.
void holdHintPauseDown(QWidget* w);

}  // namespace dnc::platform::qt

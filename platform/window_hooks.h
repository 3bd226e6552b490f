#pragma once
// What the model asks of the windows (show or hide the menu and the keypad, refresh a list, move
// the time lines, the pause label, the timer). The window tier installs its implementation; the
// default does nothing, so the model runs without windows. New requests are added here with an
// empty default body.
#include <string>

namespace dnc::platform {

class WindowHooks {
public:
    virtual ~WindowHooks() = default;
    virtual void setTimerEnabled(bool on) {}
    virtual void setPauseLabel(const std::string& text, bool visible) {}
    virtual void diagramChanged() {}  // the diagram picture was painted: repaint its window
    virtual void backgroundChanged() {}  // the diagram's background colour was recomputed
};

WindowHooks& windows();
void setWindows(WindowHooks* w);  // not owned; nullptr returns to the silent default

}  // namespace dnc::platform

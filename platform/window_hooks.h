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
    virtual void timeLinesMoved() {}  // the graph windows' time lines go to the current time
    virtual void graphChanged() {}    // a graph picture was drawn on: repaint what changed
};

WindowHooks& windows();
void setWindows(WindowHooks* w);  // not owned; nullptr returns to the silent default

}  // namespace dnc::platform

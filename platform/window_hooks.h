#pragma once
// Everything the model asks of the windows goes through this one interface: the window tier
// installs its implementation (console/form1_window.cpp), the tests a recording double
// (tests/support/fake_windows.h), and the default does nothing, so the model runs without windows.
//
// Adding a request: a virtual method here with an empty body and a comment saying what the
// window is to do; the model calls platform::windows().yourRequest(...) where the Part asks for
// it; the Qt implementation does it; the test double records it. A window's own calls to other
// windows are direct and never come here. A request for a window whose Part is not built yet is
// added with that Part, not before.
#include <cstdint>
#include <string>

namespace dnc::platform {

class WindowHooks {
public:
    virtual ~WindowHooks() = default;
    virtual void setTimerEnabled(bool on) {}
    virtual void setPauseLabel(const std::string& text, bool visible) {}
    virtual void diagramChanged() {}  // the diagram picture was painted: repaint its window
    virtual void backgroundChanged() {}  // the diagram's background colour was recomputed
    virtual void keypadChanged() {}  // the keypad picture was painted: repaint its window
    virtual void setKeypadVisible(bool on) {}
    virtual void scrollDiagram(uint16_t kod) {}  // jump-scroll: 0 up, 1 down, 2 left, 3 right
    virtual void closeMainWindow() {}
};

WindowHooks& windows();
void setWindows(WindowHooks* w);  // not owned; nullptr returns to the silent default

}  // namespace dnc::platform

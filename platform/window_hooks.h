#pragma once
// Everything the model asks of the windows goes through this one interface: the window tier
// installs its implementation (console/form1_window.cpp), the tests a recording double
// (tests/support/scripted_windows.h), and the default does nothing, so the model runs without windows.
//
// Adding a request: a virtual method here with an empty body and a comment saying what the
// window is to do; the model calls platform::windows().yourRequest(...) where the Part asks for
// it; the Qt implementation does it; the test double records it. A window's own calls to other
// windows are direct and never come here. A request for a window whose Part is not built yet is
// added with that Part, not before.
#include <cstdint>
#include <string>

namespace dnc {
struct TForm_Nomer;
struct TForm_Stanz_Nazn;
}  // namespace dnc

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
    virtual void scrollDiagram(uint16_t which) {}  // jump-scroll: 0 up, 1 down, 2 left, 3 right
    virtual void closeMainWindow() {}
    // which: 0 Tab, 1 Ctrl+Tab, 2 backslash, 3 grave accent: show or hide that graph window.
    virtual void toggleWindow(uint16_t which) {}
    virtual void showReport(uint16_t which) {}  // report which 1..4 (Alt+F1..F4) in the report window
    // Around a selector message: the menu and the keypad put away (the number dialog), the
    // active window noted before and brought back after it. Nested messages note and bring
    // back their own, last first.
    virtual void hideMenuAndKeypad() {}
    virtual void rememberActiveWindow() {}
    virtual void restoreActiveWindow() {}
    // The train number dialog, modal, with nested ticks running; false when no window shows it
    // (the dialog then takes its default).
    virtual bool numberDialog(TForm_Nomer& d) { return false; }
    // The destination chooser, modal, with nested ticks running; false when no window shows it
    // (the chooser then answers its ticked button).
    virtual bool destinationChooser(TForm_Stanz_Nazn& d) { return false; }
    // The main window brought forward again after a formation order.
    virtual void showMainWindow() {}
    // The duty-officer task dialog: show it with the model's content for its station, refresh
    // what it shows (a choice or the list of tasks changed), hide it.
    virtual void showTaskDialog() {}
    virtual void taskDialogChanged() {}
    virtual void hideTaskDialog() {}
    virtual bool taskDialogVisible() { return false; }
    // A duty officer's task changed: the task dialog, when shown, rebuilds its list.
    virtual void taskListChanged() {}
    // The driver command dialog: show it with the model's content, hide it.
    virtual void showDriverDialog() {}
    virtual void hideDriverDialog() {}
};

WindowHooks& windows();
void setWindows(WindowHooks* w);  // not owned; nullptr returns to the silent default

}  // namespace dnc::platform

#pragma once
// What the model asks of the windows (show or hide the menu and the keypad, refresh a list, move
// the time lines, the pause label, the timer). The window tier installs its implementation; the
// default does nothing, so the model runs without windows. New requests are added here with an
// empty default body.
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

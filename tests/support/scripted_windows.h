#pragma once
// The test double of the window requests: installs itself for its lifetime, records every
// request the model makes in order, and answers the number dialog from a script of typed
// numbers, running a callback while a dialog is "open".
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/window_hooks.h"
#include "traffic/nomer.h"

namespace dnc::test {

class ScriptedWindows final : public platform::WindowHooks {
public:
    ScriptedWindows() { platform::setWindows(this); }
    ~ScriptedWindows() override { platform::setWindows(nullptr); }
    ScriptedWindows(const ScriptedWindows&) = delete;
    ScriptedWindows& operator=(const ScriptedWindows&) = delete;

    std::vector<std::string> requests;  // every request, in order
    int hidden = 0, remembered = 0, restored = 0;
    int taskDialogShown = 0, taskDialogRefreshed = 0, taskDialogHidden = 0;
    bool taskDialogOpen = false;
    std::vector<std::string> typed;  // each typed and OK'd in turn until one is accepted; then Esc
    std::vector<std::string> dialogTexts;  // caption + ": " + text of every number dialog shown
    std::function<void()> whileOpen;

    void setTimerEnabled(bool on) override { add(on ? "timer on" : "timer off"); }
    void setPauseLabel(const std::string& text, bool visible) override {
        add("pause label '" + text + (visible ? "' shown" : "' hidden"));
    }
    void diagramChanged() override { add("diagram"); }
    void backgroundChanged() override { add("background"); }
    void keypadChanged() override { add("keypad"); }
    void setKeypadVisible(bool on) override { add(on ? "keypad shown" : "keypad hidden"); }
    void scrollDiagram(uint16_t which) override { add("scroll " + std::to_string(which)); }
    void closeMainWindow() override { add("close"); }
    void toggleWindow(uint16_t which) override { add("toggle " + std::to_string(which)); }
    void showReport(uint16_t which) override { add("report " + std::to_string(which)); }
    void hideMenuAndKeypad() override {
        add("hide menu and keypad");
        ++hidden;
    }
    void rememberActiveWindow() override {
        add("remember active window");
        ++remembered;
    }
    void restoreActiveWindow() override {
        add("restore active window");
        ++restored;
    }
    bool numberDialog(TForm_Nomer& d) override {
        add("number dialog");
        dialogTexts.push_back(d.Caption + ": " + d.Label_Text);
        if (whileOpen) whileOpen();
        while (!typed.empty()) {
            d.Edit_Nom = typed.front();
            typed.erase(typed.begin());
            if (d.Button_OKClick()) return true;
        }
        d.FormClose();
        return true;
    }
    void showTaskDialog() override {
        add("show task dialog");
        ++taskDialogShown;
        taskDialogOpen = true;
    }
    void taskDialogChanged() override {
        add("task dialog changed");
        ++taskDialogRefreshed;
    }
    void hideTaskDialog() override {
        add("hide task dialog");
        ++taskDialogHidden;
        taskDialogOpen = false;
    }
    bool taskDialogVisible() override { return taskDialogOpen; }
    int taskListRebuilt = 0;
    void taskListChanged() override {
        add("task list changed");
        ++taskListRebuilt;
    }
    int driverDialogShown = 0, driverDialogHidden = 0;
    void showDriverDialog() override {
        add("show driver dialog");
        ++driverDialogShown;
    }
    void hideDriverDialog() override {
        add("hide driver dialog");
        ++driverDialogHidden;
    }

    // The requests other than repaints, which come too often to list.
    std::vector<std::string> asked() const {
        std::vector<std::string> r;
        for (const std::string& s : requests)
            if (s != "diagram" && s != "keypad" && s != "background") r.push_back(s);
        return r;
    }
    int count(const std::string& what) const {
        int n = 0;
        for (const std::string& s : requests) n += s == what;
        return n;
    }

private:
    void add(std::string s) { requests.push_back(std::move(s)); }
};

}  // namespace dnc::test

#pragma once
// The test double of the window requests: counts what the model asked for and answers the number
// dialog from a script of typed numbers, running a callback while a dialog is "open".
#include <functional>
#include <string>
#include <vector>

#include "platform/window_hooks.h"
#include "traffic/nomer.h"

namespace dnc::test {

class ScriptedWindows final : public platform::WindowHooks {
public:
    int hidden = 0, remembered = 0, restored = 0;
    int taskDialogShown = 0, taskDialogRefreshed = 0, taskDialogHidden = 0;
    bool taskDialogOpen = false;
    std::vector<std::string> typed;  // each typed and OK'd in turn until one is accepted; then Esc
    std::vector<std::string> dialogTexts;  // caption + ": " + text of every number dialog shown
    std::function<void()> whileOpen;

    void hideMenuAndKeypad() override { ++hidden; }
    void rememberActiveWindow() override { ++remembered; }
    void restoreActiveWindow() override { ++restored; }
    bool numberDialog(TForm_Nomer& d) override {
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
        ++taskDialogShown;
        taskDialogOpen = true;
    }
    void taskDialogChanged() override { ++taskDialogRefreshed; }
    void hideTaskDialog() override {
        ++taskDialogHidden;
        taskDialogOpen = false;
    }
    bool taskDialogVisible() override { return taskDialogOpen; }
    int taskListRebuilt = 0;
    int driverDialogShown = 0, driverDialogHidden = 0;
    void showDriverDialog() override { ++driverDialogShown; }
    void hideDriverDialog() override { ++driverDialogHidden; }
    void taskListChanged() override { ++taskListRebuilt; }
};

}  // namespace dnc::test

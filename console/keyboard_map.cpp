/*
 * Turns key combinations into console, clock and window calls. HandleHotKey looks a 16-bit
 * shortcut up in a fixed table, checks that entry's enabled flag and passes its index to
 * RunAction, which dispatches on kind and code. The flags live in a separate vector under the same
 * indexes, so keys are switched on and off without touching the table. Station keys meet in
 * Action_LPExecute, where Shift or Prav_Klik decides between pressing the key on the keypad and
 * opening the task form.
 */
#include "console/keyboard_map.h"

#include "console/manipulator.h"
#include "console/task_dialog.h"
#include "core/clock.h"
#include "platform/window_hooks.h"

namespace dnc {

// Read in Action_LPExecute, where 1 has the same effect as Shift. It must be back at 0 before the
// next plain station key, or that key opens the form too.
uint8_t Prav_Klik = 0;

namespace {

// The position of an entry is its index in enabledFlags. FindAction returns the first match, so a
// repeated shortcut or name would hide the later entry.
std::vector<HotKeyAction> buildList() {
    using V = HotKeyActionKind;
    std::vector<HotKeyAction> a;
    for (int n = 1; n <= 12; ++n)
        a.push_back({"Action_LP" + std::to_string(n), uint16_t(vk::F1 + n - 1), V::Stanz,
                     uint16_t(n), false});
    // The route-key field column by column: Q 1 A, W 2 S X, E 3 D C, R 4 F.
    struct Marsh { char keyChar; int keyIndex; };
    const Marsh routeKeyPairs[] = {{'Q', 11}, {'1', 12}, {'A', 13}, {'W', 21}, {'2', 22}, {'S', 23},
                           {'X', 25}, {'E', 31}, {'3', 32}, {'D', 33}, {'C', 35}, {'R', 41},
                           {'4', 42}, {'F', 43}};
    // Letters and digits serve as their own virtual-key codes. The pair {'W', 21} becomes
    // Action_21 with keypad code 121.
    for (const Marsh& m : routeKeyPairs)
        a.push_back({"Action_" + std::to_string(m.keyIndex), uint16_t(m.keyChar), V::KeypadKey,
                     uint16_t(100 + m.keyIndex), false});
    a.push_back({"ActionDel", vk::Delete, V::KeypadKey, 227, false});
    a.push_back({"ActionManevr", 'M', V::KeypadKey, 233, false});
    a.push_back({"ActionBezSign", 'B', V::KeypadKey, 237, false});
    a.push_back({"ActionROCH", vk::OemComma, V::KeypadKey, 212, false});
    a.push_back({"ActionRON", vk::OemPeriod, V::KeypadKey, 242, false});
    a.push_back({"ActionPgUp", vk::Prior, V::KeypadKey, 247, false});
    // Shift+F5 is 8192 + 112 + 4 = 8308 and carries station code 5.
    for (int n : {1, 2, 3, 5, 7, 11, 12})
        a.push_back({"ActionShiftF" + std::to_string(n), uint16_t(vk::Shift + vk::F1 + n - 1),
                     V::Stanz, uint16_t(n), false});
    a.push_back({"ActionPlus", vk::OemPlus, V::ClockAction, 1, true});
    a.push_back({"ActionMinus", vk::OemMinus, V::ClockAction, 2, true});
    a.push_back({"ActionBkSp", vk::Back, V::ClockAction, 3, true});
    a.push_back({"ActionP", 'P', V::ClockAction, 0, true});
    a.push_back({"ActionTab", vk::Tab, V::WindowToggle, 0, true});
    a.push_back({"ActionCtrlTab", uint16_t(vk::Ctrl + vk::Tab), V::WindowToggle, 1, true});
    a.push_back({"ActionSlash", vk::Oem5, V::WindowToggle, 2, true});
    a.push_back({"ActionTilda", vk::Oem3, V::WindowToggle, 3, true});
    // Alt+F1 to Alt+F3 are global, while Alt+F4 goes off together with the console keys.
    for (int n = 1; n <= 4; ++n)
        a.push_back({"ActionAltF" + std::to_string(n), uint16_t(vk::Alt + vk::F1 + n - 1),
                     V::Spravka, uint16_t(n), n <= 3});
    a.push_back({"ActionUp", vk::Up, V::JumpScroll, 0, false});
    a.push_back({"ActionDown", vk::Down, V::JumpScroll, 1, false});
    a.push_back({"ActionLeft", vk::Left, V::JumpScroll, 2, false});
    a.push_back({"ActionRight", vk::Right, V::JumpScroll, 3, false});
    a.push_back({"ActionEsc", vk::Escape, V::CloseMain, 0, false});
    return a;
}

std::vector<bool>& enabledFlags() {
    // Calling ActionList1 here builds the table first, so the vector gets its full length, all
    // true, whichever function is used first.
    static std::vector<bool> v(ActionList1().size(), true);
    return v;
}

}  // namespace

const std::vector<HotKeyAction>& ActionList1() {
    static const std::vector<HotKeyAction> list = buildList();
    return list;
}

int FindAction(uint16_t shortcut) {
    const auto& a = ActionList1();
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].shortcut == shortcut) return static_cast<int>(i);
    return -1;
}

int FindAction(const std::string& name) {
    const auto& a = ActionList1();
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].name == name) return static_cast<int>(i);
    return -1;
}

// An index of -1 from FindAction counts as disabled, so callers may pass a lookup result straight
// in.
bool ActionEnabled(int i) { return i >= 0 && i < int(enabledFlags().size()) && enabledFlags()[size_t(i)]; }

void SetActionEnabled(const std::string& name, bool on) {
    int i = FindAction(name);
    if (i >= 0) enabledFlags()[size_t(i)] = on;
}

void EnableAllActions() { enabledFlags().assign(ActionList1().size(), true); }

// Clears flags but sets none: global actions keep their state, so after DisableAllActions they
// remain off too.
void OtklNekGorKlav() {
    const auto& a = ActionList1();
    for (size_t i = 0; i < a.size(); ++i)
        if (!a[i].global) enabledFlags()[i] = false;
}

void DisableAllActions() { enabledFlags().assign(ActionList1().size(), false); }

void Action_LPExecute(uint8_t station, bool shift) {
    if (shift || Prav_Klik == 1) {
        Form_Zadan_DSP.Vid_Form(station);
    } else {
        ObrNajKlav(station);
    }
}

// The enabled flag is not consulted here, and at() throws for an index outside the table,
// including -1.
void RunAction(int i) {
    const HotKeyAction& d = ActionList1().at(size_t(i));
    switch (d.kind) {
        case HotKeyActionKind::KeypadKey:
            ObrNajKlav(d.code);
            break;
        case HotKeyActionKind::Stanz:
            // The action's name is part of the logic: "ActionShiftF5" opens the form and
            // "Action_LP5" does not, so renaming an entry can change what it does.
            Action_LPExecute(uint8_t(d.code), d.name.find("Shift") != std::string::npos);
            break;
        case HotKeyActionKind::ClockAction:
            switch (d.code) {
                case 0: ActionPExecute(); break;
                case 1: ActionPlusExecute(); break;
                case 2: ActionMinusExecute(); break;
                default: ActionBkSpExecute(); break;
            }
            break;
        case HotKeyActionKind::WindowToggle:
            platform::windows().toggleWindow(d.code);
            break;
        case HotKeyActionKind::Spravka:
            platform::windows().showReport(d.code);
            break;
        case HotKeyActionKind::JumpScroll:
            platform::windows().scrollDiagram(d.code);
            break;
        case HotKeyActionKind::CloseMain:
            platform::windows().closeMainWindow();
            break;
    }
}

// False means that nothing ran, either because the shortcut is unknown or because its action is
// disabled.
bool HandleHotKey(uint16_t shortcut) {
    int i = FindAction(shortcut);
    if (i < 0 || !ActionEnabled(i)) return false;
    RunAction(i);
    return true;
}

void ResetKeyboardMap() {
    EnableAllActions();
    Prav_Klik = 0;
}

}  // namespace dnc

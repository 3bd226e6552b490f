#pragma once
// The main window's action list: every hot key by its Windows virtual-key code (so the keyboard
// layout does not matter), the action it runs and, for the console keys, the key code handed to
// the keypad's key routine. A shortcut value is the virtual key + 8192 Shift, 16384 Ctrl,
// 32768 Alt.
#include <cstdint>
#include <string>
#include <vector>

namespace dnc {

namespace vk {
constexpr uint16_t Back = 8, Tab = 9, Escape = 27, Prior = 33, Left = 37, Up = 38, Right = 39,
                   Down = 40, Delete = 46, F1 = 112, OemPlus = 187, OemComma = 188,
                   OemMinus = 189, OemPeriod = 190, Oem3 = 192, Oem5 = 220;
constexpr uint16_t Shift = 8192, Ctrl = 16384, Alt = 32768;
}  // namespace vk

enum class HotKeyActionKind : uint8_t {
    KeypadKey,  // a console key: the keypad's key routine with kod
    Stanz,      // station key kod (1..12): selects, or with Shift / right click opens its tasks
    ClockAction,      // a clock action (kod: 0 pause, 1 plus, 2 minus, 3 backspace)
    WindowToggle,       // a window toggle (kod: 0 Tab, 1 Ctrl+Tab, 2 backslash, 3 grave accent)
    Spravka,    // a report (kod 1..4)
    JumpScroll,  // jump-scroll (kod: 0 up, 1 down, 2 left, 3 right)
    CloseMain       // closes the main window
};

struct HotKeyAction {
    std::string name;   // the action's name, "Action_LP1"
    uint16_t shortcut;  // virtual key + modifier bits
    HotKeyActionKind kind;
    uint16_t code;
    bool global;        // stays enabled while a secondary window is active
};

// The whole list, in its order.
const std::vector<HotKeyAction>& ActionList1();
// Index of the action with this shortcut, or -1.
int FindAction(uint16_t shortcut);
int FindAction(const std::string& name);

// Enabled flags, one per action of ActionList1.
bool ActionEnabled(int i);
void SetActionEnabled(const std::string& name, bool on);
void EnableAllActions();   // the main window's activation
void OtklNekGorKlav();    // every action but the global ones off
void DisableAllActions();  // every action off (the date dialog)

// Set while a station key runs for a right click on the diagram.
extern uint8_t Prav_Klik;

// Runs the action of a shortcut when it exists and is enabled; true when one ran.
bool HandleHotKey(uint16_t shortcut);
// Runs action i whatever its shortcut (the station clicks run their station's action).
void RunAction(int i);
// The station key handler shared by F1..F12, their Shift variants and the diagram clicks.
void Action_LPExecute(uint8_t station, bool shift);

// Enables every action, clears Prav_Klik.
void ResetKeyboardMap();

}  // namespace dnc

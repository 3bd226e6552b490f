#pragma once
// The destination chooser: a column of stations, one ticked, and "ОК". The formation fills it
// for a list code and shows it; Tag is the chosen station's code, 0 when nothing was chosen.
#include <cstdint>
#include <string>
#include <vector>

namespace dnc {

struct DestinationButton {
    uint8_t Tag = 0;  // station code
    std::string Caption;
    bool Enabled = true;
    bool Checked = false;
};

struct TForm_Stanz_Nazn {
    std::string Caption = "Станция назначения";
    std::vector<DestinationButton> RB_Stanz;  // top to bottom
    int32_t Tag = 0;

    // The buttons of the list code: variant 1 lists 100 and 101; other variants every station
    // of the main list, the code's own disabled. The first enabled one is ticked.
    void SozdatRB(uint8_t code);
    void DobavRB(uint8_t code, bool enabled);
    // Tag := the ticked button's code.
    void Button_OKClick();
    // Shown modally through the windows; without them it answers OK at once.
    void ShowModal();

    // Pixel sizes at 96 pixels per inch (scaled by the window).
    static constexpr int kButtonWidth = 120, kButtonHeight = 17, kButtonLeft = 24;
    static int ButtonTop(int position) { return 16 + 24 * (position - 1); }
    int ClientHeightAbovePanel() const { return 16 + 24 * static_cast<int>(RB_Stanz.size()); }
    static constexpr int kClientWidth = 168;
};

extern TForm_Stanz_Nazn Form_Stanz_Nazn;

void ResetDestinationChooser();

}  // namespace dnc

/*
 * Keeps a one-of-many station choice in the global Form_Stanz_Nazn: SozdatRB rebuilds the buttons
 * and zeroes Tag, ShowModal shows them or answers by itself, and Button_OKClick turns the tick
 * into Tag. The list must be built before it is shown.
 */
#include "traffic/stanz_nazn.h"

#include "core/layout.h"
#include "core/text.h"
#include "platform/window_hooks.h"

namespace dnc {

TForm_Stanz_Nazn Form_Stanz_Nazn;

namespace {

// A name lookup that throws gives the code's digits, so the button keeps a caption.
std::string NameOr(uint8_t code) {
    try {
        return NazvStanzPadezh(code, 0);
    } catch (...) {
        return std::to_string(code);
    }
}

}  // namespace

void TForm_Stanz_Nazn::DobavRB(uint8_t code, bool enabled) {
    DestinationButton rb;
    rb.Tag = code;
    rb.Caption = NameOr(code);
    rb.Enabled = enabled;
    // A disabled button passes the tick on: for 101 the first four are disabled, so 86 gets it.
    bool ticked = false;
    for (const DestinationButton& r : RB_Stanz) ticked = ticked || r.Checked;
    rb.Checked = enabled && !ticked;
    RB_Stanz.push_back(rb);
}

void TForm_Stanz_Nazn::SozdatRB(uint8_t code) {
    RB_Stanz.clear();
    Tag = 0;
    if (Var_Dannyh == 1) {
        if (code == 100) {
            DobavRB(52, true);
            for (uint8_t k : {50, 48, 46}) DobavRB(k, false);
            for (uint8_t k : {61, 70, 74, 75, 80, 84}) DobavRB(k, true);
        } else if (code == 101) {
            for (uint8_t k : {52, 50, 48, 46}) DobavRB(k, false);
            DobavRB(86, true);
        }
        return;
    }
    const uint8_t own = VichIndStanz(code);
    for (int i = 1; i < Stanz.Count(); ++i)
        if (const TRec_Stanz* s = Stanz.GetItem(i)) DobavRB(s->f_kod, i != own);
}

void TForm_Stanz_Nazn::Button_OKClick() {
    // With no tick Tag keeps its value, 0 after SozdatRB.
    for (const DestinationButton& r : RB_Stanz)
        if (r.Checked) Tag = r.Tag;
}

void TForm_Stanz_Nazn::ShowModal() {
    if (!platform::windows().destinationChooser(*this)) Button_OKClick();
}

void ResetDestinationChooser() {
    Form_Stanz_Nazn.RB_Stanz.clear();
    Form_Stanz_Nazn.Tag = 0;
}

}  // namespace dnc

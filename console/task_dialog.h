#pragma once
// The duty-officer task dialog as the model sees it: the choices with their enabling, the track
// buttons made for the loaded stations, the side choice at the two junctions of the built-in
// line, the list of current tasks and the cancel of all a station's tasks. The window shows this
// state and hands every click back here.
#include <cstdint>
#include <string>
#include <vector>

#include "traffic/task_engine.h"

namespace dnc {

struct TRadioButton {
    std::string Caption;
    bool Enabled = true;
    bool Checked = false;
    bool Visible = true;
    int32_t Tag = 0;
};


class TForm_Zadan_DSP {
public:
    int32_t Tag = 0;  // the station code shown
    std::string Caption = "Задание для ДСП";
    TRadioButton RadioButtonPriemCh{"Принять четный на", true, true};
    TRadioButton RadioButtonOtprCh{"Отправить четный с"};
    TRadioButton RadioButtonProhCh{"Напроход четный по"};
    TRadioButton RadioButtonPriemNCh{"Принять нечетный на"};
    TRadioButton RadioButtonOtprNCh{"Отправить нечетный с"};
    TRadioButton RadioButtonProhNCh{"Напроход нечетный по"};
    TRadioButton RadioButtonDop{""};
    static const char* const ComboBoxDop_Items[2];
    bool ComboBoxDop_Enabled = false;
    bool ComboBoxDop_White = false;  // the window colour, else the button face
    int32_t ComboBoxDop_ItemIndex = 0;
    // Track buttons column by column, Max_Kol_Put to a column; Tag is the track.
    std::vector<TRadioButton> RB_Put;
    int32_t Max_Kol_Put = 0;
    int32_t ColumnsMade = 1;            // columns made
    bool SecondColumnVisible = false;
    bool Panel_Stor_Visible = false;
    TRadioButton RadioButtonStor1{"", false};
    TRadioButton RadioButtonStor2{"", false};
    // Widths at 96 pixels per inch (the window scales them).
    int32_t ClientWidth = 477;
    int32_t Panel_Put_Width = 97;
    int32_t Panel_Stor_Left = 304;
    std::string Label2 = "нет";  // the list of current tasks

    TRadioButton& ChoiceButton(TaskChoice c);
    // Counts the stations' receiving tracks and makes the track buttons.
    void FormCreate();
    // Station index n (1..100) or code n - 100; a station without a duty officer opens the driver
    // dialog instead; an index or code the layout lacks does nothing.
    void Vid_Form(int32_t n);
    // The track of the first enabled, checked track button; 0 for none.
    uint8_t Vspom() const;
    // The list of current tasks rebuilt (the window shows it).
    void FormShow();
    void ChoiceClick(TaskChoice c);  // a choice picked
    void PutClick(size_t i);        // a track button picked
    void Stor1Click();
    void Stor2Click();
    // The choice as the task engine takes it.
    TaskDialogChoice Choice();
    // OK: hides the dialog, then hands the choice to the task engine (the built-in line only).
    void ButtonOkClick();
    void ButtonOtmenaClick();   // cancels every task of the station but shunting work
    void ButtonCloseClick();    // also Esc

private:
    void checkTrack(size_t i);
    void check(TaskChoice c);
    void setTracks(size_t from, size_t to, bool on, size_t fallback);
    void sideRestriction(int side);
};

extern TForm_Zadan_DSP Form_Zadan_DSP;

void ResetTaskDialog();

}  // namespace dnc

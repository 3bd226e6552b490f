#pragma once
// The driver command dialog as the model sees it: the trains near a station without a duty
// officer, the one train order (a passenger train's technical stop moved to a later station),
// its checks, the radio dialogue and the write to the train. The window shows this state.
#include <cstdint>
#include <string>
#include <vector>

namespace dnc {

struct TRec_Poezd;

// The running number of the dispatcher's orders (state header bytes 16 and 17).
extern uint8_t Nom_Prikaza;

class TForm_Zadan_Mash {
public:
    int32_t Tag = 0;  // the station code
    static constexpr const char* Caption = "Команда машинисту (составителю)";
    // The trains listed, in the list box's order (by number), and the shunting locomotives.
    std::vector<TRec_Poezd*> Spisok_Poezd;
    std::vector<TRec_Poezd*> Spisok_Man;
    std::vector<std::string> ListBox_Poezd;
    std::vector<std::string> ListBox_Man;
    int32_t ListBox_Poezd_ItemIndex = -1;
    int32_t ListBox_Man_ItemIndex = -1;
    bool RadioButton_Poezd_Enabled = false, RadioButton_Poezd_Checked = true;
    bool RadioButton_Man_Enabled = false, RadioButton_Man_Checked = false;
    bool Panel_Poezd_Visible = false, Panel_Man_Visible = false;
    bool Button_OK_Enabled = false;
    // Entry i stands for main-list station i + 1.
    std::vector<std::string> ComboBox_Stanz;
    int32_t ComboBox_Stanz_ItemIndex = -1;

    void FormCreate();
    // The lists rebuilt for the station in Tag.
    void FormShow();
    void RadioButton_PoezdClick();
    void RadioButton_ManClick();
    // Checks the order, speaks it with the driver and writes it into the train.
    void Button_OKClick();
    // Opens the dialog for a station (the task dialog's opening for a station without a duty
    // officer).
    void Open(uint8_t code);

private:
    void panels();
};

extern TForm_Zadan_Mash Form_Zadan_Mash;

void ResetDriverDialog();

}  // namespace dnc

#pragma once
// Train numbers as they are shown, and the train number dialog's model: the proposal, the range
// and the six checks of a typed number.
#include <cstdint>
#include <functional>
#include <string>

#include "core/poezd.h"

namespace dnc {

// A train number for a new train (mode 0: a free number of its window, with the parity of its
// direction), or the first (mode 1) and last (mode 2) number of its range; 0 where there is none.
uint16_t Vich_Nom_Poezd(uint8_t kind, uint8_t category, uint8_t origin, uint8_t destination, uint8_t mode);
// The train kind a number stands for.
uint8_t VichKategPoNom(int32_t number);

// Direction of travel from origin to destination: 1 (odd) only on the built-in line, toward the
// places beyond it (codes from 100) or toward lower codes; else 0.
uint8_t VichNaprDvij(uint8_t origin, uint8_t destination);

// One number question. The selector channel fills the text, caption and icon and shows it; the
// reports read f_nomer afterwards.
struct TForm_Nomer {
    int32_t f_vid = 0;
    int32_t f_kateg = 0;
    int32_t f_nomer = 0;  // 0 while open, the accepted number, -1 closed without one
    int32_t f_nom_min = 0;
    int32_t f_nom_max = 0;
    int32_t f_st_form = 0;
    int32_t f_st_nazn = 0;
    int32_t f_ikonka = 2;  // 1 the radio's warning icon, 2 the selector's question icon
    std::string Caption = "Селектор";
    std::string Label_Text;
    std::string Edit_Nom;
    std::string Label_Diapazon;

    TForm_Nomer();  // FormCreate: the dialog open
    ~TForm_Nomer();
    TForm_Nomer(const TForm_Nomer&) = delete;
    TForm_Nomer& operator=(const TForm_Nomer&) = delete;

    void CopyData(uint8_t kind, uint8_t category, uint8_t origin, uint8_t destination);
    // Checks Edit_Nom; a refusal warns with a box and keeps the dialog open (false).
    bool Button_OKClick();
    // Closed by OK, "Закрыть", Esc or the close box: -1 unless a number was accepted.
    void FormClose();
    // Shown modally through the windows; without them it answers OK once with its proposal.
    void ShowModal();
};

// The open number dialog (the innermost when questions nest), or null.
extern TForm_Nomer* Form_Nomer;

void ResetNumbering();

}  // namespace dnc

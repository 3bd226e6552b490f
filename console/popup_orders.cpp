/*
 * Carries out the popup orders by changing shared state: the flag Zapret_Pok and the report fields
 * of trains in Poezd. The three ban and permission orders check that state first and answer with
 * sound 1 when the order takes effect and 2 when there was nothing to change. The last two only
 * open the task dialog.
 */
#include "console/popup_orders.h"

#include "console/keyboard_map.h"
#include "console/task_dialog.h"
#include "core/layout.h"
#include "platform/system.h"
#include "traffic/avto_dsp.h"
#include "traffic/departure.h"
#include "traffic/dispatch_checks.h"
#include "core/poezd.h"
#include "traffic/selektor.h"

namespace dnc {

namespace {

void answer(const char* text, uint8_t sound) { Soobsh_Selektor(text, 0, 0, sound); }

}  // namespace

void N_Zapret_PokClick() {
    if (Zapret_Pok == 1) {
        answer("Запрет на отправление нечетных с Покачевского уже передавался.", 2);
        return;
    }
    answer("Запрет на отправление нечетных с Покачевского принят диспетчером участка Ульт-Ягун - Пурпе.", 1);
    Zapret_Pok = 1;
}

void N_Razresh_PokClick() {
    if (Zapret_Pok != 1) {
        answer("Запрета на отправление нечетных с Покачевского не было.", 2);
        return;
    }
    answer("Разрешение на отправление нечетных с Покачевского принято диспетчером участка Ульт-Ягун - Пурпе.", 1);
    Zapret_Pok = 0;
    // The duty officer takes up again the odd trains standing on 54's tracks.
    const TRec_Stanz* st = VichStanz(54);
    if (!st) return;
    for (const TRec_Data_Put& put : st->f_puti) {
        // A section of 0 means that there is no train to reset on this track.
        const uint16_t s = VichSekzPoezdaNaPuti(put.f_sekz, 1);
        if (s == 0) continue;
        const int32_t i = Poezd.Find_index_sekz(s, 0);
        if (i < 0) continue;
        TRec_Poezd& p = Poezd.GetItem(i);
        p.f_dokl_tip = AutoReport::None;
        p.f_dokl_sek = 0;
    }
}

void N_Razresh_IYaClick() {
    bool released = false;
    for (uint16_t s : {319, 320, 321, 322, 373, 374}) {
        const int32_t i = Poezd.Find_index_sekz(s, 0);
        if (i < 0) continue;
        TRec_Poezd& p = Poezd.GetItem(i);
        // A train found again through another of these sections is already Agreed, so its delay is
        // not drawn twice.
        if (p.f_napr != 1 || p.f_dokl_tip != AutoReport::Held) continue;
        p.f_dokl_tip = AutoReport::Agreed;
        p.f_dokl_sek = static_cast<uint8_t>(5 + platform::R(15));
        released = true;
    }
    // One answer covers the whole loop, however many trains were released.
    if (released) answer("Разрешение на отправление передано нечетному по Ингуягуну.", 1);
    else answer("Запрета на отправление нечетному по Ингуягуну не было.", 2);
}

void N_Zadan_RechportClick() {
    // The argument is 100 plus the station number: 186 for station 86, and 185 for 85 below.
    Form_Zadan_DSP.Vid_Form(186);
}

void N_Zadan_Chern_MysClick() {
    Form_Zadan_DSP.Vid_Form(185);
}

}  // namespace dnc

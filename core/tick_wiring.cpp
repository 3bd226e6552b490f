/*
 * Connects modules through callbacks: one function fills the hooks by which the clock, the state
 * header and the settings reach other modules' routines and data. Clock steps get either a plain
 * function or a lambda that supplies the global object to work on. The lambdas read globals when
 * they are called, so they deliver the values current then, not those at wiring time.
 */
#include "core/tick_wiring.h"

#include "console/clock_picture.h"
#include "console/palette.h"
#include "console/settings.h"
#include "core/clock.h"
#include "core/hauls.h"
#include "core/lamps.h"
#include "core/layout.h"
#include "core/route_processing.h"
#include "core/state.h"
#include "core/text.h"
#include "graphs/speed.h"
#include "traffic/poezd.h"
#include "core/startup.h"
#include "graphs/gid.h"
#include "platform/window_hooks.h"
#include "traffic/avto_dsp.h"
#include "traffic/avtom_formir.h"
#include "traffic/dispatch_checks.h"
#include "traffic/ochered.h"
#include "traffic/plan_form.h"

namespace dnc {

void PodklShagovTakta() {
    Clock_ProrisZifru = ProrisZifruChasov;
    Clock_Dvoetochie = [](bool on) {
        for (const TTochka& t : Tochki_Dvoetochiya)
            Image_Clock.floodFill(t.x, t.y, on ? Slot_Goluboj : Slot_Ser);
        platform::windows().diagramChanged();
    };
    // The result is day * 100 + month, so 31 December gives 101; the largest value, 3112, fits 16
    // bits.
    Clock_SledData = [](uint8_t den, uint8_t mes) { return static_cast<uint16_t>(SledData(den, mes)); };

    // What the state header carries of other modules.
    UstIstochnikSost(8, 1, [] { return uint32_t{Tek_Stanz}; });
    UstIstochnikSost(11, 1, [] { return uint32_t{Migan}; });
    UstIstochnikSost(13, 2, [] { return uint32_t{X_Graf_Skor}; });
    // b is captured by value because the source is called after the loop has ended; 26..29 select
    // Kol_Avt_Form[0..3].
    for (int b = 26; b <= 29; ++b) UstIstochnikSost(b, 1, [b] { return uint32_t{Kol_Avt_Form[b - 26]}; });
    UstIstochnikSost(30, 1, [] { return uint32_t{Zapret_Pok}; });
    for (int b = 18; b <= 25; ++b)
        UstIstochnikSost(b, 1, [b] {
            // The buffer is indexed by header position, so 31 bytes cover 0..30; each call fills
            // it afresh and hands over one byte.
            uint8_t h[31] = {};
            ZapisSimVZagolovok(h);
            return uint32_t{h[b]};
        });
    Sost_Nastr = [] {
        return TNastrSohr{Nastr.CheckBox_Sohr_Kajd, Nastr.SpinEdit_Sohr_Kajd_Min, Nastr.SpinEdit_Vsego_Zagr};
    };
    Nastr_ZagolovokSost = [] { return static_cast<const uint8_t*>(Mas_Sost.data()); };
    Nastr_UstZvetLamp = [](uint16_t lamp, uint8_t zvet) { UstZvetLamp(lamp, zvet); };
    UstShagTakta(ShagTakta::MigLamp, ShagMigLamp);
    PodklShagovMarsh();
    UstShagTakta(ShagTakta::SmenaNapr, [] { SmenaNapr(Peregon); });
    UstShagTakta(ShagTakta::ZvonokPodhod, [] { ZvonokPodhod(Peregon); });
    UstShagTakta(ShagTakta::Dvij, [] { Poezd.Dvij(); });
    UstShagTakta(ShagTakta::Avto_DSP, Avto_DSP);
    // Avtom_Formir runs second, so it sees whatever Obr_Plan_Form changed in the same step.
    UstShagTakta(ShagTakta::Plan_Form, [] {
        Obr_Plan_Form();
        Avtom_Formir();
    });
    UstShagTakta(ShagTakta::Ochered, [] {
        for (size_t i = 0; i < Ochered_Form.size(); ++i) Ochered_Form[i].Obr();
    });
    UstShagTakta(ShagTakta::LinijaVremeni, LinijaVremeni);
    // The graph pictures written with the state and at the close.
    Sost_Kartinki_GID = saveSheetsWithState;
    Zakr_SohrKartinku = savePictureAtClose;
}

}  // namespace dnc

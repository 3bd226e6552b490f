#include "app/startup.h"

#include "console/driver_dialog.h"
#include "core/clock.h"
#include "core/errors.h"
#include "core/lamps.h"
#include "core/layout.h"
#include "core/layout_reader.h"
#include "core/program.h"
#include "app/state_file.h"
#include "graphs/gdp.h"
#include "graphs/gid.h"
#include "graphs/speed.h"
#include "platform/files.h"
#include "platform/system.h"
#include "traffic/dispatch_checks.h"
#include "traffic/avtom_formir.h"
#include "core/poezd.h"
#include "traffic/traffic.h"

namespace dnc {

namespace {

bool g_freshStart = true;

// A train whose thread was being drawn begins it anew when its graph picture is gone.
void RestartThreads(uint8_t (TRec_Poezd::*threadState)[3], uint16_t TRec_Poezd::*x, uint16_t TRec_Poezd::*y) {
    for (int i = 0; i < Poezd.Count(); ++i) {
        TRec_Poezd* p = &Poezd.GetItem(i);
        uint8_t* s = p->*threadState;
        if (s[2] == 242 && p->*y > 0) {
            s[2] = 241;
            s[0] = s[1] = 0;
        }
        p->*x = 0;
        p->*y = 0;
    }
}

}  // namespace

bool FreshStart() { return g_freshStart; }

void ResetStartup() { g_freshStart = true; }

bool CreateModel() {
    Versiya = 2203;
    God_Versii = 2016;
    platform::Randomize();
    Potok_Sost.clear();
    if (!LoadLayout()) return false;
    Mas_Sost.fill(0);
    Poezd.Clear();

    RestoreResult r = RestoreState();
    if (r == RestoreResult::Failed) return false;
    g_freshStart = r == RestoreResult::NoFile;

    Chas = Mas_Sost[2];
    Minuta = Mas_Sost[3];
    Sekunda = Mas_Sost[4];
    Sek_Des = Mas_Sost[5];
    Den = Mas_Sost[6] ? Mas_Sost[6] : 1;
    Mesyaz = Mas_Sost[7] ? Mas_Sost[7] : 1;
    Tek_Stanz = Mas_Sost[8] < Stanz.Count() ? Mas_Sost[8] : 0;
    Vrem_Vybora = Mas_Sost[9];
    Metka_Vybora = Mas_Sost[10];
    Migan = Mas_Sost[11];
    Sch_Mig = Mas_Sost[12];
    // The speed graphs' cursor starts afresh with a new picture: one is drawn when Speed.bmp is
    // missing or does not belong to the restored trains, decided once here.
    SetSpeedGraphX(!loadSavedSpeedPicture(), Mas_Sost[13], Mas_Sost[14], Sekunda);
    for (int b = 26; b <= 29; ++b) Kol_Avt_Form[b - 26] = Mas_Sost[b];
    Zapret_Pok = Mas_Sost[30];
    Nom_Prikaza = Mas_Sost[16] == 0 ? Mas_Sost[17] : 255;

    PaintClock();
    Usk = 0;

    // A saved sheet that is damaged or does not fit the layout counts as missing.
    if (!Form_GID.loadSavedSheet())
        RestartThreads(&TRec_Poezd::f_gid1_sost, &TRec_Poezd::f_gid1_x, &TRec_Poezd::f_gid1_y);
    if (Stanz2 && !Form_GID_dop.loadSavedSheet())
        RestartThreads(&TRec_Poezd::f_gid2_sost, &TRec_Poezd::f_gid2_x, &TRec_Poezd::f_gid2_y);

    Sek_Posle_Sohr = 0;
    setGraphFont();
    Sohr_Razresh = 1;
    return true;
}

std::vector<std::string> PicturesAtClose() {
    std::vector<std::string> names;
    if (Poezd.Count() > 0) names.push_back("Speed.bmp");
    // the normative graph is drawn once; an existing picture stays as it is, unless it did not
    // fit the layout and was drawn anew
    if (!platform::fileExists("GDP.bmp") || Form_GDP.mustSave()) names.push_back("GDP.bmp");
    names.push_back("PGD.bmp");
    return names;
}

bool CloseModel() {
    if (Soobsh_Pokaz == 1) return false;
    if (Podsvet == 1) PodsvetStanz(HighlightMode::Off, HighlightMemory::Remember);
    if (Osh_Dannyh == 1) return true;  // nothing is saved and nothing released
    SohrSost(1);
    for (const std::string& name : PicturesAtClose()) savePictureAtClose(name);
    ResetLayout();
    ResetTraffic();
    Potok_Sost.clear();
    Zakrytie = 1;
    return true;
}

}  // namespace dnc

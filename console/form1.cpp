/*
 * Turns presses on the diagram into station actions, picks the windows a wheel turn scrolls and
 * builds the About text, all without widgets. A press goes through StationAtPoint and
 * ClassifyClick, and a plain station click ends in Action_LPExecute. Stations travel as their
 * place in Stanz, so 0 is free to mean none.
 */
#include "console/form1.h"

#include "console/keyboard_map.h"
#include "console/manipulator.h"
#include "core/layout.h"
#include "core/program.h"

namespace dnc {

uint8_t StationAtPoint(int x, int y, int kind) {
    for (int i = 1; i < Stanz.Count(); ++i) {
        const TRec_Stanz* s = Stanz.GetItem(i);
        if (!s || kind < 1 || size_t(kind) > s->f_vidy.size()) continue;
        const StationView& v = s->f_vidy[size_t(kind - 1)];
        // The fragment is stored for the base position and moved to this view: base 300, view 500
        // and left edge 280 give 480.
        int dx = int(v.f_x) - int(s->f_baza_x), dy = int(v.f_y) - int(s->f_baza_y);
        int x1 = s->f_fragm_x1 + dx, x2 = s->f_fragm_x2 + dx;
        int y1 = int(v.f_y) - 100 - int(v.f_vysota), y2 = s->f_fragm_y2 + dy + 10;
        if (x >= x1 && x <= x2 && y >= y1 && y <= y2) return uint8_t(i);
    }
    return 0;
}

DiagramClick ClassifyClick(DiagramButton b, int x, int y, int kind) {
    uint8_t i = StationAtPoint(x, y, kind);
    if (i == 0) return {};
    if (b == DiagramButton::Right && Var_Dannyh == 1 && (i == 7 || i == 12)) {
        const TRec_Stanz& s = Stanz.Rec(i);
        const StationView& v = s.f_vidy[size_t(kind - 1)];
        int dx = int(v.f_x) - int(s.f_baza_x), dy = int(v.f_y) - int(s.f_baza_y);
        int left = s.f_fragm_x1 + dx, top = int(v.f_y) - 100 - int(v.f_vysota);
        int bottom = s.f_fragm_y2 + dy + 10, h = v.f_vysota;
        // These areas hang on the station's box: with left edge 480 and bottom 300, station 7
        // answers up to x 550 and from y 230.
        if (i == 7 && x <= left + 70 && y >= bottom - 70) return {ClickAction::Popup_IYa_Pokach, i};
        if (i == 12 && x <= left + 60 && y >= top + h + 30 && y <= top + h + 80)
            return {ClickAction::Popup_Rechport, i};
    }
    return {ClickAction::Stanz, i};
}

void Image_mnemMouseDown(DiagramButton b, int x, int y, int kind) {
    DiagramClick k = ClassifyClick(b, x, y, kind);
    if (k.d != ClickAction::Stanz) return;
    // Raised for this one call only; left at 1, it would make the next left click count as a right
    // one.
    if (b == DiagramButton::Right) Prav_Klik = 1;
    Action_LPExecute(k.station, false);
    Prav_Klik = 0;
}

void Image_mnemMouseUp() { ReleaseKey(); }

std::vector<int> WheelTargets(const WheelWindows& o) {
    std::vector<int> r;
    if (o.mainScrolls && o.mainActive) r.push_back(0);
    if (o.gdp) r.push_back(1);
    if (o.speed) r.push_back(2);
    if (o.gid) r.push_back(3);
    if (o.hasSecondStations && o.secondGidActive) r.push_back(4);
    return r;
}

std::string AboutText() {
    int hi = Versiya >> 8, lo = Versiya & 0xFF;
    std::string v = "v " + std::to_string(hi >> 4) + "." + std::to_string(hi & 0xF);
    if (lo != 0) v += "." + std::to_string(lo >> 4);
    if ((lo & 0xF) != 0) v += "." + std::to_string(lo & 0xF);
    return "Тренажёр пульта диспетчерской централизации участка \"Сургут - Нижневартовск-I\"\r\r" +
           v + "\r\rДивел ДНЦ, " + std::to_string(God_Versii) +
           "\rСобрано как учебная модель пульта поездного диспетчера.";
}

}  // namespace dnc

/*
 * Builds small models straight in the global lists, without a layout file. NewModel comes first,
 * since it clears everything and sets the list sizes; the other helpers then fill in or join
 * records by index. Lamps for pictures are set in the list and drawn on the canvas together, so
 * that record and pixels agree.
 */
#include "support/model_builder.h"

#include <memory>
#include <string>

#include "app/model_reset.h"
#include "core/data_file.h"
#include "core/lamps.h"
#include "core/program.h"
#include "core/topology.h"

namespace dnc::test {

void NewModel(int sections, int lamps, int switches, int hauls, int stations) {
    ResetModel();
    // Record 0 is a placeholder, so real sections start at 1. Switches, hauls and stations do the
    // same; lamps do not and start at 0.
    Sekziya.AddEmpty();
    for (int i = 0; i < sections; ++i) {
        TRec_Sekziya& s = Sekziya.Add();
        s.f_dlina_pr = 1000;
    }
    for (int i = 0; i < lamps; ++i) Lamp.Add();
    Strelka.AddEmpty();
    // Position 2 stands for no command given to the switch.
    for (int i = 0; i < switches; ++i) Strelka.Add().f_pol_zad = 2;
    Peregon.AddEmpty();
    for (int i = 0; i < hauls; ++i) Peregon.Add();
    Stanz.AddEmpty();
    for (int i = 0; i < stations; ++i) {
        TRec_Stanz& st = Stanz.Add();
        st.f_kod = static_cast<uint8_t>(i + 1);
        st.f_est_puti = 1;
        st.f_zad_marsh1 = std::make_unique<TRec_ZadMarshr>();
        st.f_zad_marsh2 = std::make_unique<TRec_ZadMarshr>();
    }
}

void DutyOfficers(int n) {
    if (Stanz.Count() == 0) Stanz.AddEmpty();
    while (Stanz.Count() <= n) Stanz.Add();
    // Must be taken before the names are added: the name of station i then lies at this index + i
    // - 1.
    Nach_DataS_Stanz_Name = static_cast<uint16_t>(Mas_Strok.size());
    for (int i = 1; i <= n; ++i) {
        TRec_Stanz& st = Stanz.Rec(i);
        st.f_kod = static_cast<uint8_t>(i);
        st.f_upr = 1;
        // Route slots that NewModel already made are kept.
        if (!st.f_zad_marsh1) st.f_zad_marsh1 = std::make_unique<TRec_ZadMarshr>();
        if (!st.f_zad_marsh2) st.f_zad_marsh2 = std::make_unique<TRec_ZadMarshr>();
        Mas_Strok.push_back("Станция " + std::to_string(i));
    }
}

void Link(uint16_t s, uint16_t t) {
    Sekziya.Rec(s).f_po_napr[0].f_sl_sekz_pr = t;
    Sekziya.Rec(t).f_po_napr[1].f_sl_sekz_pr = s;
}

// Chain(1, 4) links 1-2, 2-3 and 3-4; with a equal to b nothing is linked.
void Chain(uint16_t a, uint16_t b) {
    for (uint16_t s = a; s < b; ++s) Link(s, static_cast<uint16_t>(s + 1));
}

void Switch1(uint8_t index, uint16_t section, std::vector<uint16_t> common, std::vector<uint16_t> plus,
              std::vector<uint16_t> minus) {
    TRec_Data_Str d;
    d.f_sekz = section;
    d.f_lamp_obsh = std::move(common);
    d.f_lamp_plus = std::move(plus);
    d.f_lamp_minus = std::move(minus);
    Strelka.Rec(index).f_sekz.push_back(std::move(d));
}

void Haul1(uint8_t index, uint16_t first, uint16_t last, uint16_t firstLamp, uint16_t evenArrow,
              uint16_t oddArrow) {
    TRec_Peregon& p = Peregon.Rec(index);
    p.f_sekz_perv = first;
    p.f_sekz_posl = last;
    p.f_lamp_perv = firstLamp;
    // One lamp per section: sections 5..8 with first lamp 20 end at lamp 23.
    p.f_lamp_posl = static_cast<uint16_t>(firstLamp + (last - first));
    p.f_lamp_napr_ch = evenArrow;
    p.f_lamp_napr_n = oddArrow;
    for (uint16_t s = first; s <= last; ++s) Sekziya.Rec(s).f_nom_per = index;
}

void Put(int st, uint16_t section, uint8_t trackNumber, uint16_t lamp, uint8_t lampCount) {
    TRec_Stanz& s = Stanz.Rec(st);
    TRec_Data_Put p;
    p.f_sekz = section;
    p.f_nom_put = trackNumber;
    p.f_lamp = lamp;
    p.f_kol_lamp = lampCount;
    s.f_puti.push_back(p);
    // The track list has just changed, so an index built from it earlier would be out of date.
    ForgetTrackIndex();
    Sekziya.Rec(section).f_kod_stanz = s.f_kod;
    Sekziya.Rec(section).f_nom_put = trackNumber;
}

platform::Bitmap TestCanvas(int w, int h) {
    platform::Bitmap c(w, h, platform::PixelFormat::Indexed4);
    c.fill(slot::Background);
    return c;
}

void PlaceLamp(platform::Bitmap& c, uint32_t n, uint16_t x, uint16_t y, uint16_t f) {
    TRec_Lamp& l = Lamp.Rec(n);
    l.f_x = x;
    l.f_y = y;
    l.f_forma = f;
    // The shape number encodes the bar's size: 30 gives 30 x 3, 60 gives 60 x 9, 120 gives 5 x 20
    // and 210 gives 3 x 10.
    int w = f <= 99 ? f : f <= 200 ? 5 : 3;
    int h = f <= 45 ? 3 : f <= 99 ? 9 : f <= 200 ? f - 100 : f - 200;
    c.fillRect(x, y, x + w, y + h, slot::Grey);
}

}  // namespace dnc::test

/*
 * Holds the state and rules of the driver order dialog, apart from its widgets. Open stores the
 * station code and FormShow collects the trains near that station; the radio handlers switch the
 * panels, and Button_OKClick checks the order, speaks it over the radio and writes it into the
 * train. A refused order leaves the train as it was. The lists keep plain pointers to trains held
 * by Poezd, so a pointer kept over time must be found there again before it is read.
 */
#include "console/driver_dialog.h"

#include <algorithm>
#include <cstdlib>

#include "core/clock.h"
#include "core/layout.h"
#include "core/text.h"
#include "platform/messages.h"
#include "platform/text_renderer.h"
#include "platform/window_hooks.h"
#include "traffic/dispatch_checks.h"
#include "traffic/plan_form.h"
#include "core/poezd.h"
#include "traffic/selektor.h"

namespace dnc {

uint8_t Nom_Prikaza = 0;
TForm_Zadan_Mash Form_Zadan_Mash;

namespace {

// Compares addresses without reading p, so it can be asked about a train that is already gone.
bool listed(const TRec_Poezd* p) {
    for (int32_t i = 0; i < Poezd.Count(); ++i)
        if (Poezd.RecordList::GetItem(i) == p) return true;
    return false;
}

int width(const std::string& s) { return platform::textRenderer().measure(platform::TextStyle{}, s).width; }

void refuse(const std::string& text) { platform::showBox("Ошибка!", text, platform::BoxIcon::Error); }

std::string twoDigits(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

}  // namespace

void TForm_Zadan_Mash::FormCreate() {
    ComboBox_Stanz.clear();
    for (int i = 1; i < Stanz.Count(); ++i) {
        const TRec_Stanz* s = Stanz.GetItem(i);
        // A missing station still gets an empty entry, since its position is what ties an entry to
        // its station.
        std::string n = s ? NazvStanzPadezh(s->f_kod, 3) : "";
        const size_t sp = n.find(' ');
        ComboBox_Stanz.push_back(sp == std::string::npos ? n : n.substr(sp + 1));
    }
}

void TForm_Zadan_Mash::panels() {
    if (RadioButton_Poezd_Enabled && RadioButton_Poezd_Checked) {
        Panel_Man_Visible = false;
        Panel_Poezd_Visible = true;
    } else if (RadioButton_Man_Enabled && RadioButton_Man_Checked) {
        Panel_Poezd_Visible = false;
        Panel_Man_Visible = true;
    } else {
        Panel_Poezd_Visible = Panel_Man_Visible = false;
    }
}

void TForm_Zadan_Mash::FormShow() {
    platform::windows().hideTaskDialog();
    Spisok_Poezd.clear();
    Spisok_Man.clear();
    ListBox_Poezd.clear();
    ListBox_Man.clear();
    ListBox_Poezd_ItemIndex = ListBox_Man_ItemIndex = -1;
    ComboBox_Stanz_ItemIndex = -1;
    const TRec_Stanz* S = VichStanz(uint8_t(Tag));
    if (S) {
        // Ten f_koord units make one unit of the station bounds: bounds 1200 and 1300 give 12500,
        // and trains from -37499 to 62499 count as near.
        const int64_t middle = 10 * (int64_t(S->f_ost_ch) + S->f_ost_n) / 2;
        for (int32_t i = 0; i < Poezd.Count(); ++i) {
            TRec_Poezd* p = Poezd.RecordList::GetItem(i);
            if (!p) continue;
            bool near = std::llabs(int64_t(p->f_koord) - middle) < 50000;
            // A train farther off still counts when its f_sek_gol lies on a haul of the station,
            // both end sections included.
            for (const StationHaul& sp : S->f_peregony) {
                if (sp.f_per == 0 || sp.f_per >= Peregon.Count() || !Peregon.GetItem(sp.f_per)) continue;
                const TRec_Peregon& h = Peregon.Rec(sp.f_per);
                near = near || (p->f_sek_gol >= h.f_sekz_perv && p->f_sek_gol <= h.f_sekz_posl);
            }
            if (!near) continue;
            // The first test is a range, so it depends on the order of the Kody_Vid_Poezd values.
            if ((p->f_vid >= Kody_Vid_Poezd::Freight && p->f_vid <= Kody_Vid_Poezd::LightEngine) || p->f_vid == Kody_Vid_Poezd::Maintenance)
                Spisok_Poezd.push_back(p);
            else if (p->f_vid == Kody_Vid_Poezd::Shunting)
                Spisok_Man.push_back(p);
        }
    }
    // The list box takes the trains in number order as they stand here (it does not sort them
    // itself), so an entry and its train always agree; the padding only aligns the numbers.
    std::stable_sort(Spisok_Poezd.begin(), Spisok_Poezd.end(),
                     [](const TRec_Poezd* a, const TRec_Poezd* b) { return a->f_nomer < b->f_nomer; });
    const int w = width("0000");
    for (const TRec_Poezd* p : Spisok_Poezd) {
        std::string t = std::to_string(p->f_nomer);
        // With digits 6 wide and a space 3 wide, "45" takes four spaces to reach the 24 of "0000".
        // The limit of 8 ends the loop even if a space measures nothing.
        for (int k = 0; k < 8 && width(t) < w; ++k) t = " " + t;
        ListBox_Poezd.push_back(t);
    }
    for (size_t k = 0; k < Spisok_Man.size(); ++k) ListBox_Man.push_back("");
    if (!ListBox_Poezd.empty()) ListBox_Poezd_ItemIndex = 0;
    if (!ListBox_Man.empty()) ListBox_Man_ItemIndex = 0;
    RadioButton_Poezd_Enabled = !ListBox_Poezd.empty();
    RadioButton_Man_Enabled = !ListBox_Man.empty();
    // With just one kind present its button is chosen; with both, the choice of the last opening
    // stays.
    if (RadioButton_Poezd_Enabled != RadioButton_Man_Enabled) {
        RadioButton_Poezd_Checked = RadioButton_Poezd_Enabled;
        RadioButton_Man_Checked = RadioButton_Man_Enabled;
    }
    panels();
    Button_OK_Enabled = Panel_Poezd_Visible || Panel_Man_Visible;
}

void TForm_Zadan_Mash::RadioButton_PoezdClick() {
    if (!RadioButton_Poezd_Enabled) return;
    RadioButton_Poezd_Checked = true;
    RadioButton_Man_Checked = false;
    panels();
}

void TForm_Zadan_Mash::RadioButton_ManClick() {
    if (!RadioButton_Man_Enabled) return;
    RadioButton_Man_Checked = true;
    RadioButton_Poezd_Checked = false;
    panels();
}

// The code goes in first because FormShow reads Tag, and the window is shown last because it
// copies the lists as they then stand.
void TForm_Zadan_Mash::Open(uint8_t code) {
    Tag = code;
    platform::windows().hideDriverDialog();
    FormShow();
    platform::windows().showDriverDialog();
}

void TForm_Zadan_Mash::Button_OKClick() {
    platform::windows().hideDriverDialog();
    if (!RadioButton_Poezd_Checked || !Panel_Poezd_Visible) return;
    if (ListBox_Poezd_ItemIndex < 0 || size_t(ListBox_Poezd_ItemIndex) >= Spisok_Poezd.size()) return;
    TRec_Poezd* T = Spisok_Poezd[size_t(ListBox_Poezd_ItemIndex)];
    const uint8_t S = uint8_t(Tag);
    const TRec_Stanz* st = VichStanz(S);
    // The train may have left the line since the list was made.
    if (!listed(T) || !st) {
        refuse("Поезда нет на участке.");
        return;
    }
    const std::string N = std::to_string(T->f_nomer);
    if (T->f_vid != Kody_Vid_Poezd::Pass) {
        refuse("Промежуточные тех. стоянки есть только у\rпассажирских поездов (кроме пригородных)");
        return;
    }
    // A stop already moved to this station may be moved on from here; from any other station the
    // earlier order stands.
    if (T->f_st_dop_ost != 0 && T->f_st_dop_ost != S) {
        refuse("Приказ на отмену тех. стоянки уже дан.");
        return;
    }
    // f_napr 0 runs towards growing f_koord. With f_ost_ch 1200 the limit is 12500, so a train at
    // 12501 has passed; the other direction mirrors this from f_ost_n.
    if ((T->f_napr == 0 && int64_t(T->f_koord) > 10 * (int64_t(st->f_ost_ch) + 50)) ||
        (T->f_napr == 1 && int64_t(T->f_koord) < 10 * (int64_t(st->f_ost_n) - 50))) {
        refuse(N + "-й уже проследовал стоянку " + NazvStanzPadezh(S, 2));
        return;
    }
    if (T->f_treb_stoyanka == 0 && VichVremStoyanki(S, T->f_vid, T->f_nomer, 0) == 0 && T->f_st_dop_ost != S) {
        refuse("У " + N + "-го нет тех. стоянки " + NazvStanzPadezh(S, 2) + "\r" + "или поезд опаздывает");
        return;
    }
    if (ComboBox_Stanz_ItemIndex < 0 || ComboBox_Stanz_ItemIndex + 1 >= Stanz.Count()) {
        refuse("Необходимо выбрать станцию.");
        return;
    }
    const int32_t chosen = ComboBox_Stanz_ItemIndex + 1;
    // Ahead of the train, within as many steps as there are stations.
    std::vector<uint8_t> between;
    uint8_t k = S;
    bool found = false;
    // The bound ends the walk even if the next stations go round in a circle without meeting 0 or
    // the chosen one.
    for (int step = 0; step < 2 * Stanz.Count() + 2; ++step) {
        k = VichSledStPoezda(*T, k);
        if (k == 0) break;
        if (VichIndStanz(k) == chosen) {
            found = true;
            break;
        }
        between.push_back(k);
    }
    if (!found) {
        refuse("Указанной станции нет по ходу движения поезда");
        return;
    }
    for (uint8_t b : between)
        if (VichVremStoyanki(b, T->f_vid, T->f_nomer, 0) > 0) {
            refuse("Неверно выбрана станция для переноса тех. стоянки,\rт.к. есть графиковая стоянка " +
                   NazvStanzPadezh(b, 2));
            return;
        }
    const uint8_t target = Stanz.Rec(chosen).f_kod;
    // Taken only after all the checks, so a refusal uses up no number. After 255 comes 1, which
    // keeps 0 for no order yet.
    Nom_Prikaza = Nom_Prikaza == 255 ? 1 : uint8_t(Nom_Prikaza + 1);
    // Composed once, before the talk, so the driver reads back the same words and time even if the
    // clock moves on.
    const std::string O = "Время " + std::to_string(Chas) + " час. " + twoDigits(Minuta) + " мин. Машинисту поезда №" +
                          N + ", приказ №" + std::to_string(Nom_Prikaza) + ". Технологическая стоянка " +
                          NazvStanzPadezh(S, 2) + " отменяется." + " Переносится " + NazvStanzPadezh(target, 3) +
                          ". ДНЦ ___________.";
    for (const std::string& m : {"Машинист поезда №" + N + "!", "Слушаю машинист " + N + "-го.",
                                 "Запишите приказ. " + O, "Понятно. " + O, std::string("Верно. Выполняйте.")}) {
        Soobsh_Selektor(m, Kody_Selektor::Radio, 0, 1);
        if (!listed(T)) return;  // the train left while the radio talk went on
    }
    // Written only after the whole talk, so a train that left during it is not touched.
    T->f_st_dop_ost = target;
    T->f_treb_stoyanka = 0;
    T->f_rasst_ostan = 0;
}

// The fresh object also loses the station names, so FormCreate must run again before a station can
// be chosen.
void ResetDriverDialog() {
    Form_Zadan_Mash = TForm_Zadan_Mash();
    Nom_Prikaza = 0;
}

}  // namespace dnc

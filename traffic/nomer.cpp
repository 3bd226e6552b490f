#include "traffic/nomer.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/layout.h"
#include "platform/messages.h"
#include "platform/window_hooks.h"
#include "traffic/ochered.h"
#include "traffic/poezd.h"

namespace dnc {

std::function<uint16_t(uint8_t, uint8_t, uint8_t, uint8_t, uint8_t)> Vich_Nom_Poezd_Hook;
TForm_Nomer* Form_Nomer = nullptr;

namespace {

std::vector<TForm_Nomer*>& openDialogs() {
    static std::vector<TForm_Nomer*> v;
    return v;
}

void forget(TForm_Nomer* d) {
    auto& v = openDialogs();
    v.erase(std::remove(v.begin(), v.end(), d), v.end());
    Form_Nomer = v.empty() ? nullptr : v.back();
}

uint16_t nomPoezd(const TForm_Nomer& d, uint8_t rejim) {
    if (!Vich_Nom_Poezd_Hook) return 0;
    return Vich_Nom_Poezd_Hook(uint8_t(d.f_vid), uint8_t(d.f_kateg), uint8_t(d.f_st_form),
                               uint8_t(d.f_st_nazn), rejim);
}

bool warn(const char* text) {
    platform::showBox("Предупреждение", text, platform::BoxIcon::Warning);
    return false;
}

}  // namespace

std::string FormNomerStr(uint16_t nomer, uint16_t osob) {
    if (nomer == 0) return "----";
    static const char* const bukvy[4] = {"Т", "Д", "ВМ", "Н"};
    std::string s = std::to_string(nomer);
    for (int b = 0; b < 4; ++b)
        if (osob & (1u << b)) s += bukvy[b];
    return s;
}

TForm_Nomer::TForm_Nomer() {
    openDialogs().push_back(this);
    Form_Nomer = this;
}

TForm_Nomer::~TForm_Nomer() { forget(this); }

void TForm_Nomer::CopyData(uint8_t vid, uint8_t kateg, uint8_t st_form, uint8_t st_nazn) {
    f_vid = vid;
    f_kateg = kateg;
    f_st_form = st_form;
    f_st_nazn = st_nazn;
    Edit_Nom = std::to_string(nomPoezd(*this, 0));
    f_nom_min = nomPoezd(*this, 1);
    f_nom_max = nomPoezd(*this, 2);
    Label_Diapazon = "[" + std::to_string(f_nom_min) + " - " + std::to_string(f_nom_max) + "]";
}

bool TForm_Nomer::Button_OKClick() {
    const size_t b = Edit_Nom.find_first_not_of(' ');
    const std::string t = b == std::string::npos ? "" : Edit_Nom.substr(b, Edit_Nom.find_last_not_of(' ') - b + 1);
    for (char c : t)
        if (c < '0' || c > '9') return warn("Введено нецифровое значение");
    // Digits beyond what a train number can hold are out of any range.
    const std::string digits = t.substr(std::min(t.find_first_not_of('0'), t.size()));
    const int64_t n = digits.size() > 9 ? INT64_MAX : (digits.empty() ? 0 : std::stoll(digits));
    if (n == 0) return warn("Укажите номер.");
    if (n < f_nom_min || n > f_nom_max || n > 0xFFFF) return warn("Номер не относится к требуемому диапазону.");
    const uint8_t napr = VichNaprDvij(uint8_t(f_st_form), uint8_t(f_st_nazn));
    if (n % 2 != napr) return warn("Номер не соответствует направлению движения.");
    for (int32_t i = 0; i < Poezd.Count(); ++i) {
        const TRec_Poezd& p = Poezd.GetItem(i);
        if (p.f_vid == Kody_Vid_Poezd::Net || p.f_nomer != n) continue;
        return warn(p.f_vid >= Kody_Vid_Poezd::Ushedshij ? "Такой номер уже был за последние 24 часа."
                                                         : "Такой номер уже сужествует.");
    }
    for (const TOchered_Form& q : Ochered_Form)
        for (int32_t i = 0; i < q.Count(); ++i)
            if (q.GetItem(i).f_nomer == n) return warn("Такой номер уже есть у поезда на подходе.");
    f_nomer = static_cast<int32_t>(n);
    FormClose();
    return true;
}

void TForm_Nomer::FormClose() {
    if (f_nomer == 0) f_nomer = -1;
    forget(this);
}

void TForm_Nomer::PokazatModalno() {
    if (!platform::windows().numberDialog(*this)) {
        if (platform::nonInteractive()) {
            const std::string line = platform::nonInteractiveLine(Caption, Label_Text) + "\n";
            std::fputs(line.c_str(), stderr);
        }
        if (f_nomer == 0) Button_OKClick();
    }
    FormClose();
}

uint8_t VichNaprDvij(uint8_t st_form, uint8_t st_nazn) {
    if (Var_Dannyh != 1) return 0;
    if (st_nazn >= 100) return 1;
    if (st_form < 100 && st_nazn < st_form) return 1;
    return 0;
}

void ResetNomer() {
    openDialogs().clear();
    Form_Nomer = nullptr;
    Vich_Nom_Poezd_Hook = nullptr;
}

}  // namespace dnc

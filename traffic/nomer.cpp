/*
 * Proposes numbers for new trains and checks the ones typed in. CopyData has to run before a
 * dialog is answered: it stores the train's data, then asks Vich_Nom_Poezd for the proposal and
 * the two limits. Button_OKClick tests the typed text against those limits, the parity that
 * VichNaprDvij gives and the numbers held in Poezd and Ochered_Form. Open dialogs share one list
 * whose last entry Form_Nomer mirrors, so a nested question hands back to the one beneath it when
 * it closes.
 */
#include "traffic/nomer.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/clock.h"
#include "core/data_file.h"
#include "core/errors.h"
#include "core/layout.h"
#include "platform/system.h"
#include "traffic/plan_form.h"
#include "platform/messages.h"
#include "platform/window_hooks.h"
#include "traffic/ochered.h"
#include "core/poezd.h"

namespace dnc {

TForm_Nomer* Form_Nomer = nullptr;

namespace {

std::vector<TForm_Nomer*>& openDialogs() {
    static std::vector<TForm_Nomer*> v;
    return v;
}

// Runs twice for a dialog that is closed and then destroyed; the second pass finds nothing to
// erase and just sets Form_Nomer to the same value again.
void forget(TForm_Nomer* d) {
    auto& v = openDialogs();
    v.erase(std::remove(v.begin(), v.end(), d), v.end());
    Form_Nomer = v.empty() ? nullptr : v.back();
}

uint16_t trainNumber(const TForm_Nomer& d, uint8_t mode) {
    return Vich_Nom_Poezd(uint8_t(d.f_vid), uint8_t(d.f_kateg), uint8_t(d.f_st_form), uint8_t(d.f_st_nazn),
                          mode);
}

// Returns false so that a failed check can warn and refuse in one return statement.
bool warn(const char* text) {
    platform::showBox("Предупреждение", text, platform::BoxIcon::Warning);
    return false;
}

}  // namespace

// The list keeps this object's address, which is why the type can't be copied.
TForm_Nomer::TForm_Nomer() {
    openDialogs().push_back(this);
    Form_Nomer = this;
}

TForm_Nomer::~TForm_Nomer() { forget(this); }

void TForm_Nomer::CopyData(uint8_t kind, uint8_t category, uint8_t origin, uint8_t destination) {
    f_vid = kind;
    f_kateg = category;
    f_st_form = origin;
    f_st_nazn = destination;
    Edit_Nom = std::to_string(trainNumber(*this, 0));
    f_nom_min = trainNumber(*this, 1);
    f_nom_max = trainNumber(*this, 2);
    Label_Diapazon = "[" + std::to_string(f_nom_min) + " - " + std::to_string(f_nom_max) + "]";
}

bool TForm_Nomer::Button_OKClick() {
    const size_t b = Edit_Nom.find_first_not_of(' ');
    const std::string t = b == std::string::npos ? "" : Edit_Nom.substr(b, Edit_Nom.find_last_not_of(' ') - b + 1);
    // Only outer spaces were trimmed, so an inner space or a sign is refused here. The bytes of a
    // non-ASCII character also fall outside '0' to '9', whether char is signed or not.
    for (char c : t)
        if (c < '0' || c > '9') return warn("Введено нецифровое значение");
    // Digits beyond what a train number can hold are out of any range.
    const std::string digits = t.substr(std::min(t.find_first_not_of('0'), t.size()));
    // Nine digits always fit, so stoll can't overflow: "007" gives 7, while ten significant digits
    // become INT64_MAX and fail the range check. Empty text and "000" both leave no digits and
    // give 0.
    const int64_t n = digits.size() > 9 ? INT64_MAX : (digits.empty() ? 0 : std::stoll(digits));
    if (n == 0) return warn("Укажите номер.");
    if (n < f_nom_min || n > f_nom_max || n > 0xFFFF) return warn("Номер не относится к требуемому диапазону.");
    const uint8_t direction = VichNaprDvij(uint8_t(f_st_form), uint8_t(f_st_nazn));
    if (n % 2 != direction) return warn("Номер не соответствует направлению движения.");
    // Records of kind None don't block a number; departed trains still do, with their own message.
    for (int32_t i = 0; i < Poezd.Count(); ++i) {
        const TRec_Poezd& p = Poezd.GetItem(i);
        if (p.f_vid == Kody_Vid_Poezd::None || p.f_nomer != n) continue;
        return warn(p.f_vid >= Kody_Vid_Poezd::Departed ? "Такой номер уже был за последние 24 часа."
                                                         : "Такой номер уже сужествует.");
    }
    for (const TOchered_Form& q : Ochered_Form)
        for (int32_t i = 0; i < q.Count(); ++i)
            if (q.GetItem(i).f_nomer == n) return warn("Такой номер уже есть у поезда на подходе.");
    // Must be set before FormClose, which turns a number still at 0 into -1.
    f_nomer = static_cast<int32_t>(n);
    FormClose();
    return true;
}

// Safe to repeat: an accepted number is not 0 and stays, and -1 stays -1.
void TForm_Nomer::FormClose() {
    if (f_nomer == 0) f_nomer = -1;
    forget(this);
}

void TForm_Nomer::ShowModal() {
    if (!platform::windows().numberDialog(*this)) {
        if (platform::nonInteractive()) {
            const std::string line = platform::nonInteractiveLine(Caption, Label_Text) + "\n";
            std::fputs(line.c_str(), stderr);
        }
        // Without a window the proposal in Edit_Nom goes through the same checks as a typed
        // number. If it is refused, f_nomer is still 0 and the FormClose below makes it -1.
        if (f_nomer == 0) Button_OKClick();
    }
    FormClose();
}

namespace {

// A zero in either end means that no bounds were set for the case.
struct Bounds {
    int32_t first = 0, last = 0;
};

void NumberError(const char* text) {
    StopClock();
    platform::showBox(CaptionError, text, platform::BoxIcon::Error);
}

}  // namespace

// The range holds the limits reported by modes 1 and 2; the window is the smaller stretch where
// mode 0 starts its search. A category with no case leaves both at zero.
uint16_t Vich_Nom_Poezd(uint8_t kind, uint8_t category, uint8_t origin, uint8_t destination, uint8_t mode) {
    if (origin == 0 || destination == 0) {
        NumberError("п/п Vich_Nom_Poezd - не указана станция формирования или назначения");
        return 0;
    }
    const uint8_t direction = VichNaprDvij(origin, destination);
    Bounds window, range;
    switch (kind) {
        case Kody_Vid_Poezd::Freight:
            switch (category) {
                case 0: case 1: case 4: case 5: case 6: case 7: case 8: case 9: {
                    const size_t b = size_t{Nach_Data_Num_Poezd} + (direction == 0 ? 0 : 2);
                    // The data holds two pairs of ends, the first for direction 0 and the second
                    // for direction 1. If the block is absent or too short, the window stays zero
                    // and mode 0 fails, but modes 1 and 2 still answer.
                    if (b + 1 < Mas_Chisel.size() && BlockPresent[21]) window = {Mas_Chisel[b], Mas_Chisel[b + 1]};
                    range = {2001, 2998};
                    break;
                }
                case 11: window = {3001, 3009}; range = {3001, 3398}; break;
                case 12: window = {3401, 3409}; range = {3401, 3448}; break;
                case 15: window = {3501, 3509}; range = {3501, 3598}; break;
                default: break;
            }
            break;
        case Kody_Vid_Poezd::LightEngine: window = {4301, 4309}; range = {4301, 4398}; break;
        case Kody_Vid_Poezd::Maintenance:
            // Categories 21 to 29 search their whole range from the start; the others begin with a
            // window of nine numbers.
            if (category == 20) window = {5101, 5109}, range = {5101, 5198};
            else if (category >= 21 && category <= 29) window = range = {5201, 5948};
            else if (category >= 30 && category <= 32) window = {5951, 5959}, range = {5951, 5998};
            else if (category == 33 || category == 34) window = {7901, 7909}, range = {7901, 7998};
            break;
        default: break;
    }
    // Answered before the bounds check, so a case without a range gives 0 here with no error box.
    if (mode == 1) return static_cast<uint16_t>(range.first);
    if (mode == 2) return static_cast<uint16_t>(range.last);
    const char* const no_bounds = "п/п Vich_Nom_Poezd - не прописан начальный или конечный номер или диапазон номеров";
    if (window.first == 0 || window.last == 0 || range.first == 0 || range.last == 0) {
        NumberError(no_bounds);
        return 0;
    }
    const auto branch = [](uint8_t k) { return k >= 53 && k <= 84; };
    // For direction 0 the destination is tested, for direction 1 the origin, so both ways of the
    // same run get this window.
    if (Var_Dannyh == 1 && kind == Kody_Vid_Poezd::Freight && (category == 4 || category == 7) &&
        ((direction == 0 && branch(destination)) || (direction == 1 && branch(origin))))
        window = {1760, 1770};
    const int32_t want = direction == 0 ? 0 : 1;
    // Both ends are moved inward to the wanted parity, so the search can step by 2: 3001 to 3009
    // becomes 3002 to 3008 for direction 0.
    if (window.first % 2 != want) ++window.first;
    if (window.last % 2 != want) --window.last;
    const std::vector<uint16_t> plan = PlanNumbers();
    for (;;) {
        std::vector<int32_t> free;
        for (int32_t n = window.first; n <= window.last; n += 2) {
            // Stricter than Button_OKClick: numbers of the plan and of Poezd records of kind None
            // count as used here, though that check doesn't refuse them.
            bool used = std::find(plan.begin(), plan.end(), n) != plan.end();
            for (int32_t i = 0; !used && i < Poezd.Count(); ++i) used = Poezd.GetItem(i).f_nomer == n;
            for (size_t q = 0; !used && q < Ochered_Form.size(); ++q)
                for (int32_t i = 0; !used && i < Ochered_Form[q].Count(); ++i)
                    used = Ochered_Form[q].GetItem(i).f_nomer == n;
            if (!used) free.push_back(n);
        }
        if (!free.empty()) return static_cast<uint16_t>(free[platform::R(static_cast<uint32_t>(free.size()))]);
        // The next five numbers of the same parity, as long as they fit a number.
        if (window.last + 10 > 65535) {
            NumberError(no_bounds);
            return 0;
        }
        // From 3002 to 3008 this goes on to 3010 to 3018. Both ends keep their parity, and the
        // loop ends with a free number or at the 65535 limit.
        window = {window.last + 2, window.last + 10};
    }
}

// The tests run in order and what falls between the bands is Freight: 949 is Pass, 950 Suburban,
// 4000 Freight, 4001 LightEngine.
uint8_t VichKategPoNom(int32_t number) {
    if (number < 950) return Kody_Vid_Poezd::Pass;
    if (number <= 999) return Kody_Vid_Poezd::Suburban;
    if (number >= 4001 && number <= 4999) return Kody_Vid_Poezd::LightEngine;
    if (number >= 6001 && number <= 7499) return Kody_Vid_Poezd::Suburban;
    return Kody_Vid_Poezd::Freight;
}

// A destination from 100 is tested first, so it gives 1 whatever the origin. From 20 to 10 is 1;
// from 100 to 10, or between equal codes, is 0.
uint8_t VichNaprDvij(uint8_t origin, uint8_t destination) {
    if (Var_Dannyh != 1) return 0;
    if (destination >= 100) return 1;
    if (origin < 100 && destination < origin) return 1;
    return 0;
}

// Only empties the list; the dialogs themselves belong to their creators and can still be closed
// or destroyed afterwards.
void ResetNumbering() {
    openDialogs().clear();
    Form_Nomer = nullptr;
}

}  // namespace dnc

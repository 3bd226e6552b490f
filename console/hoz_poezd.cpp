/*
 * Turns the list rows and texts of a maintenance order into a work plan and hands it to the train
 * formation. Button_OkClick starts with CheckMaintenanceOrder, which rebuilds both station lists
 * to translate the chosen rows into codes, so the dialog's lists must have been filled from the
 * same functions and the same station data. The checks run from raw text to numbers to places on
 * the line, and the later ones rely on what the earlier ones have ruled out. A non-empty error
 * text is the only sign of refusal.
 */
#include "console/hoz_poezd.h"

#include <algorithm>
#include <memory>

#include "core/layout.h"
#include "platform/messages.h"
#include "traffic/formation.h"

namespace dnc {

namespace {

std::string trimmed(const std::string& s) {
    size_t a = s.find_first_not_of(' ');
    if (a == std::string::npos) return {};
    size_t b = s.find_last_not_of(' ');
    return s.substr(a, b - a + 1);
}

// The field as a number ("0" + its text); more digits than the checks need read as a value
// above every bound, so the field's own message answers.
int64_t number(const std::string& s) {
    const std::string t = trimmed(s);
    int64_t v = 0;
    for (char c : t) {
        v = v * 10 + (c - '0');
        if (v > 1'000'000'000) return 1'000'000'000;
    }
    return v;
}

const char* const Rows_Km[3] = {"Неправильно указан километр в 1-й строке",
                                "Неправильно указан километр во 2-й строке",
                                "Неправильно указан километр в 3-й строке"};

}  // namespace

std::vector<uint8_t> MaintenanceFormingStations() {
    std::vector<uint8_t> r;
    if (Var_Dannyh != 1) return r;
    for (int i = 1; i < Stanz.Count(); ++i) {
        const TRec_Stanz* s = Stanz.GetItem(i);
        if (s && (s->f_kod == 41 || s->f_kod == 52)) r.push_back(s->f_kod);
    }
    return r;
}

// Missing items are skipped, so a row of this list is not an index into Stanz and has to be looked
// up here again.
std::vector<uint8_t> MaintenanceDestinations() {
    std::vector<uint8_t> r;
    for (int i = 1; i < Stanz.Count(); ++i)
        if (const TRec_Stanz* s = Stanz.GetItem(i)) r.push_back(s->f_kod);
    return r;
}

// Only outer spaces are forgiven: "1 2" and "-5" both fail, which also keeps the parsed numbers
// from being negative.
bool ProvCifr(const std::string& text) {
    for (char c : trimmed(text))
        if (c < '0' || c > '9') return false;
    return true;
}

MaintenanceOrder CheckMaintenanceOrder(const MaintenanceEntries& e) {
    MaintenanceOrder o;
    auto refuse = [&o](const char* text) {
        o.error = text;
        return o;
    };
    const std::vector<uint8_t> forming = MaintenanceFormingStations();
    const std::vector<uint8_t> dest = MaintenanceDestinations();
    // The sign is tested before the cast, because -1 as size_t would become a huge row number.
    if (e.forming < 0 || size_t(e.forming) >= forming.size())
        return refuse("Не выбрана станция формирования");
    if (e.destination < 0 || size_t(e.destination) >= dest.size())
        return refuse("Не выбрана станция назначения");
    const uint8_t F = forming[size_t(e.forming)], D = dest[size_t(e.destination)];
    if (D == F) return refuse("Указана одна и та же станция");

    std::string joined;
    // Each field is trimmed before joining, as a space left between two fields would land inside
    // the joined text and fail the digit test.
    for (int i = 0; i < 3; ++i) joined += trimmed(e.km[i]) + trimmed(e.pk[i]) + trimmed(e.min[i]);
    joined += trimmed(e.wagons) + trimmed(e.platforms);
    if (!ProvCifr(joined)) return refuse("Нецифровое значение");

    int64_t km[3], pk[3], mn[3], P[3];
    for (int i = 0; i < 3; ++i) {
        km[i] = number(e.km[i]);
        pk[i] = number(e.pk[i]);
        mn[i] = number(e.min[i]);
        // A place is counted in pickets from zero: km 12 pk 3 gives 123, then 122. The step down
        // keeps picket 10 in its own kilometre: km 12 pk 10 gives 129, and km 13 pk 1 follows with
        // 130. An empty row stays 0.
        P[i] = km[i] * 10 + pk[i];
        if (P[i] > 0) --P[i];
    }
    // Rows must be filled from the top: the first is required, and the third may not follow an
    // empty second.
    bool no_km = km[0] == 0 || (km[1] == 0 && km[2] != 0);
    for (int i = 0; i < 3; ++i)
        if (km[i] == 0 && (pk[i] != 0 || mn[i] != 0)) no_km = true;
    if (no_km) return refuse("Не указан километр");
    // Every check goes over all three rows before the next begins, so a missing time in row 3 is
    // reported ahead of a too short one in row 1.
    for (int i = 0; i < 3; ++i)
        if (km[i] != 0 && mn[i] == 0) return refuse("Не указано время работы");
    for (int i = 0; i < 3; ++i)
        if (km[i] != 0 && mn[i] < 10) return refuse("Время работы меньше 10 минут");
    for (int i = 0; i < 3; ++i)
        if (km[i] != 0 && mn[i] > 240) return refuse("Время работы больше 4-х часов");
    for (int i = 0; i < 3; ++i)
        if (pk[i] > 10) return refuse("Пикет больше 10");
    for (int i = 0; i < 3; ++i)
        if (km[i] != 0 && pk[i] == 0) return refuse("Не указан пикет");
    // A station that is not found counts as 0. The bounds are sorted, so the range test, ends
    // included, works in both directions of travel.
    const TRec_Stanz* sf = VichStanz(F);
    const TRec_Stanz* sd = VichStanz(D);
    const int64_t a = sf ? sf->f_nomer : 0, b = sd ? sd->f_nomer : 0;
    const int64_t lo = std::min(a, b), hi = std::max(a, b);
    for (int i = 0; i < 3; ++i)
        if (km[i] != 0 && (km[i] < lo || km[i] > hi)) return refuse(Rows_Km[i]);
    // Places must strictly rise when the destination's code is the greater and strictly fall when
    // it is the smaller. With F = 41 and D = 52, 122 then 129 passes, while 129 then 122 or a
    // repeated 122 is refused.
    auto out_of_order = [&](int i) {
        return P[i] == P[i + 1] || (P[i] > P[i + 1] && D > F) || (P[i] < P[i + 1] && D < F);
    };
    if (km[0] != 0 && km[1] != 0 && out_of_order(0))
        return refuse("Непоследовательно указаны километры (пикеты) в 1-й и 2-й строках");
    if (km[1] != 0 && km[2] != 0 && out_of_order(1))
        return refuse("Непоследовательно указаны километры (пикеты) во 2-й и 3-й строках");

    o.forming = F;
    o.destination = D;
    o.plan.f_kod_stanz = D;
    // Every accepted place lies between two kilometre posts of 16 bits and every time below 241.
    uint16_t* places[3] = {&o.plan.f_mesto1, &o.plan.f_mesto2, &o.plan.f_mesto3};
    uint8_t* times[3] = {&o.plan.f_vrem1, &o.plan.f_vrem2, &o.plan.f_vrem3};
    // Rows without a kilometre leave the plan's initial values in place.
    for (int i = 0; i < 3; ++i) {
        if (km[i] == 0) continue;
        *places[i] = static_cast<uint16_t>(P[i]);
        *times[i] = static_cast<uint8_t>(mn[i]);
    }
    return o;
}

MaintenanceResult Button_OkClick(const MaintenanceEntries& e, const std::function<void()>& hide) {
    MaintenanceOrder o = CheckMaintenanceOrder(e);
    if (!o.error.empty()) {
        platform::showBox("Ошибка!", o.error, platform::BoxIcon::Error);
        return MaintenanceResult::Refused;
    }
    if (hide) hide();
    // Formed, the train owns the plan; refused, the formation has said why and the plan goes.
    return Formir_sostav(o.forming, Kody_Vid_Poezd::Maintenance, Kody_Kateg_Poezd::MotorTrolley, o.forming, o.destination, 0, 0,
                         FormationCall::Order, std::make_unique<TRec_Poezd_Hoz_Rab>(o.plan), nullptr)
               ? MaintenanceResult::Formed
               : MaintenanceResult::NotFormed;
}

}  // namespace dnc

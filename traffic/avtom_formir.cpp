/*
 * Draws freight trains at random, with one chance per stream in each model second. Avtom_Formir
 * turns the clock into seconds since noon, decides which of the four streams are due, and lets
 * Stream choose category, stations and queue before the train goes into Ochered_Form. The counters
 * in Kol_Avt_Form carry over between calls: they restart at noon and, unless the averaging setting
 * is on, hold a stream to its quota.
 */
#include "traffic/avtom_formir.h"

#include "core/settings.h"
#include "core/clock.h"
#include "core/layout.h"
#include "platform/system.h"
#include "traffic/ochered.h"
#include "core/poezd.h"

namespace dnc {

uint8_t Kol_Avt_Form[4] = {0, 0, 0, 0};

namespace {

using platform::R;

struct Train {
    uint8_t category = 0, form = 0, destination = 0, queue = 0;
    uint16_t features = 0;
};

uint8_t OneOf4() {
    static const uint8_t places[4] = {61, 70, 80, 84};
    return places[R(4)];
}

// Category 0 alone can get a flag: one draw in five gives out of gauge, one in five explosives,
// the rest nothing.
uint16_t LoadedFlags(uint8_t category) {
    if (category != 0) return 0;
    const uint32_t r = R(5);
    return r == 0 ? TrainFeature::OutOfGauge : r == 1 ? TrainFeature::Explosives : 0;
}

Train Stream(int k) {
    Train t;
    switch (k) {
        case 0: {
            static const uint8_t cat[5] = {1, 1, 4, 8, 9};
            t.category = cat[R(5)];
            t.form = 52;
            t.destination = 100;
            t.queue = 1;
            break;
        }
        case 1: {
            static const uint8_t cat[5] = {0, 0, 7, 5, 6};
            t.category = cat[R(5)];
            t.form = 100;
            t.destination = 52;
            t.queue = 3;
            t.features = LoadedFlags(t.category);
            break;
        }
        case 2: {
            static const uint8_t cat[11] = {1, 1, 1, 1, 3, 4, 4, 8, 8, 9, 9};
            t.category = cat[R(11)];
            t.form = t.category == 3 ? (R(2) == 0 ? 61 : 70) : t.category == 4 ? 75 : OneOf4();
            t.destination = t.category == 3 ? 41 : 100;
            t.queue = 5;
            break;
        }
        default: {
            static const uint8_t cat[11] = {0, 0, 0, 0, 3, 7, 7, 5, 5, 6, 6};
            t.category = cat[R(11)];
            t.form = t.category == 0 || t.category == 3 ? 41 : 100;
            t.destination = t.category == 3 ? (R(2) == 0 ? 61 : 70) : t.category == 7 ? 75 : OneOf4();
            t.queue = t.category == 0 || t.category == 3 ? 2 : 3;
            t.features = LoadedFlags(t.category);
            break;
        }
    }
    return t;
}

}  // namespace

void Avtom_Formir() {
    if (Sek_Des != 0 || !Nastr.CheckBox_Avtom_Formir) return;
    int32_t s = Chas * 3600 + Minuta * 60 + Sekunda;
    s += Chas < 12 ? 43200 : -43200;
    if (s == 0)
        for (uint8_t& k : Kol_Avt_Form) k = 0;
    if (Var_Dannyh != 1) return;
    for (int k = 0; k < 4; ++k) {
        const int32_t Q = k < 2 ? Nastr.SpinEdit_Avt_Form_Nij : Nastr.SpinEdit_Avt_Form_Sever;
        // With averaging on, the count is ignored and Q trains a day is just the mean. Otherwise
        // the chance is trains still owed over seconds left: Q = 24, 20 made and s = 64800 (06:00)
        // give 4 in 21600.
        const bool make = Nastr.CheckBox_Avt_Form_Sredn
                              ? static_cast<int32_t>(R(86400)) < Q
                              : Q - int32_t{Kol_Avt_Form[k]} > static_cast<int32_t>(R(static_cast<uint32_t>(86400 - s)));
        if (!make) continue;
        // Stopping at 255 keeps the byte from wrapping to 0, which would make the quota look
        // unused.
        if (Kol_Avt_Form[k] < 255) ++Kol_Avt_Form[k];
        const Train t = Stream(k);
        if (t.queue < Ochered_Form.size())
            Ochered_Form[t.queue].Dobav(0, t.features, 0, 720, t.form, t.destination, t.category, nullptr);
    }
}

void ResetAutomaticFreight() {
    for (uint8_t& k : Kol_Avt_Form) k = 0;
}

}  // namespace dnc

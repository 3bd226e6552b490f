#include "traffic/movement.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

#include "core/palette.h"
#include "core/settings.h"
#include "core/clock.h"
#include "core/data_file.h"
#include "core/errors.h"
#include "core/lamps.h"
#include "core/layout.h"
#include "core/state.h"
#include "core/text.h"
#include "core/topology.h"
#include "graphs/gid.h"
#include "graphs/speed.h"
#include "platform/files.h"
#include "platform/messages.h"
#include "platform/system.h"
#include "traffic/consist_ops.h"
#include "traffic/ochered.h"
#include "traffic/plan_form.h"
#include "traffic/speed_model.h"
#include "traffic/stops.h"
#include "traffic/train_texts.h"

namespace dnc {

namespace {

bool isTrain(uint8_t v) { return v >= 1 && v <= 6; }

uint16_t sat16(int32_t v) { return static_cast<uint16_t>(std::clamp<int32_t>(v, 0, UINT16_MAX)); }

const TRec_Sekziya& section(uint16_t s) { return Sekziya.Rec(s); }

// The station under the head: its code when the head's section is a station track, else 0.
uint8_t stationUnderHead(const TRec_Poezd& p) {
    const TRec_Sekziya& s = section(p.f_sek_gol);
    return s.f_nom_put > 0 ? s.f_kod_stanz : 0;
}

// Another record still on the line (kind below 240) has its head or tail on the section.
bool heldByOther(const TRec_Poezd& p, uint16_t s) {
    for (int32_t i = 0; i < Poezd.Count(); ++i) {
        const TRec_Poezd& o = Poezd.GetItem(i);
        if (&o == &p || o.f_vid == 0 || o.f_vid >= Kody_Vid_Poezd::Departed) continue;
        if (o.f_sek_gol == s || o.f_sek_hv == s) return true;
    }
    return false;
}

std::string tn(const TRec_Poezd& p) { return p.f_nomer_str; }

// A training fault: the clock stops, then the dialog; no file is written.
void trainingFault(const std::string& text) {
    StopClock();
    platform::showErrorDialog(text);
}

// The archive of finished days: the newest is 01.
std::string archiveName(const char* stem, int n) {
    return std::string(stem) + (n < 10 ? "0" : "") + std::to_string(n) + ".bmp";
}

void rotateArchive() {
    const int N = std::clamp<int32_t>(Nastr.SpinEdit_Vsego_File, 1, 99);
    const bool second_list = Stanz2 != nullptr;
    for (int n = N; n >= 1; --n) {
        for (int g = 0; g < (second_list ? 2 : 1); ++g) {
            const char* stem = g == 0 ? "GID_" : "GID_dop_";
            if (n == 1) {
                const TForm_GID& f = g == 0 ? Form_GID : Form_GID_dop;
                if (f.Image_GID.width() > 0) f.Image_GID.saveBmp(archiveName(stem, 1));
            } else {
                platform::deleteFile(archiveName(stem, n));
                platform::renameFile(archiveName(stem, n - 1), archiveName(stem, n));
            }
        }
    }
}

void blankSheets(uint8_t mode) {
    for (TForm_GID* f : {&Form_GID, &Form_GID_dop})
        if (f->created) f->RisPustGIDiGDP(f->Image_GID, mode);
}

void hourlyWork() {
    if (Chas == 0) {
        if (Sohr_Razresh == 1 && Nastr.CheckBox_Sohr_GID) {
            try {
                rotateArchive();
            } catch (const std::exception&) {
                // A full disk loses the archive, never the day's run.
            }
        }
        blankSheets(1);
    }
    if (Mas_Chisel.size() > LayoutHeader::ClearingHour && Chas == Mas_Chisel[LayoutHeader::ClearingHour]) blankSheets(2);
}

enum class Outcome {
    Served,    // the label and the band follow
    Left,      // became a departed copy: next record, no band
    Removed,   // gone or replaced at this index: the same index again, no band
    Abandon,   // the rest of the call is abandoned
};

// Leaving the built-in line at an exit stub.
bool atExit(const TRec_Poezd& p) {
    if (Var_Dannyh != 1 || p.f_rasst_gol >= 5000) return false;
    const uint16_t t = p.f_sek_hv;
    return p.f_napr == 0 ? (t == 232 || t == 19 || t == 15) : (t == 313 || t == 314);
}

Outcome leaveLine(int32_t i, int32_t band) {
    TRec_Poezd& p = Poezd.GetItem(i);
    // Every section of the train is freed, not only the head's: a shorter stub would leave the
    // rest of it occupied for good.
    uint16_t s = p.f_sek_gol;
    const uint8_t back = static_cast<uint8_t>(1 - p.f_napr);
    for (int steps = 0; s != 0 && steps <= 10; ++steps) {
        if (s == p.f_sek_gol || !heldByOther(p, s)) UstSekz(s, SectionRequest::Release, 0, 0, 0);
        if (s == p.f_sek_hv) break;
        s = NextSectionOfMove(s, back);
    }
    Ubr_setku_poezda(band);
    if (p.f_sek_hv == 232 && Ochered_Form.size() > 5) Ochered_Form[5].UstMinVrem(50);
    p.f_hoz_rab.reset();
    if (p.f_nomer != 0) {
        p.f_vid = static_cast<uint8_t>(p.f_vid + Kody_Vid_Poezd::Departed);
        const uint16_t number = p.f_nomer;
        Formir_Oborot(number);
        return Outcome::Left;
    }
    Poezd.Remove(i);
    return Outcome::Removed;
}

void departureReport(TRec_Poezd& p, uint8_t k0) {
    if (p.f_vid == Kody_Vid_Poezd::Shunting || k0 == 0 || VichIndStanz(k0) == 0) return;
    const TRec_Stanz* st = VichStanz(k0);
    if (!st || st->f_upr == 0 || k0 == p.f_st_nazn) return;
    if (Var_Dannyh == 1 && k0 == 41 && p.f_napr == 1) return;
    p.f_dokl_tip = 2;
    p.f_dokl_sek = static_cast<uint8_t>(5 + platform::R(55));
    p.f_dokl_min = Minuta;
    p.f_dokl_st = k0;
}

void kmJumps(TRec_Poezd& p) {
    if (Var_Dannyh != 1) return;
    const uint16_t h = p.f_sek_gol;
    if (p.f_napr == 0) {
        if (h == 350 && p.f_koord > 7560000) p.f_koord -= 7560000;
        else if (h == 252 && p.f_koord > 7000000) p.f_koord -= 7000000;
    } else {
        if (h == 184 && p.f_koord < 0) p.f_koord += 7560000;
        else if (h == 252 && p.f_koord < 0) p.f_koord += 7000000;
    }
}

// The kilometre checks of the built-in line; false when the call is abandoned.
bool kmChecks(TRec_Poezd& p) {
    if (Var_Dannyh != 1) return true;
    const TRec_Sekziya& h = section(p.f_sek_gol);
    const char* where = nullptr;
    int32_t expected = 0;
    if (h.f_kod_stanz == 41 && h.f_nom_put > 0 && p.f_napr == 1) {
        where = "на ст. Сургут";
        expected = 6977800 + p.f_rasst_gol;
    } else if (h.f_kod_stanz == 52 && h.f_nom_put > 0 && h.f_nom_put < 100 && p.f_napr == 0) {
        where = "на ст. Нижневартовск-I";
        expected = 9141000 - p.f_rasst_gol;
    } else if (p.f_sek_gol == 233 && p.f_napr == 0) {
        where = "на подходе к рзд. Покачевский";
        expected = 559000 - p.f_rasst_gol;
    }
    if (!where || p.f_koord == expected) {
        p.fault_marks &= static_cast<uint8_t>(~FaultMark::Km);
        return true;
    }
    if (p.fault_marks & FaultMark::Km) return true;
    p.fault_marks |= FaultMark::Km;
    trainingFault(std::string("Несоответствие километража ") + where + "\r\nпоезд №" + tn(p) + ", разница " +
                  std::to_string(p.f_koord - expected) + " дм");
    return false;
}

// Head and tail on one section must be as far apart as the train is long; false when the call
// is abandoned.
bool lengthCheck(TRec_Poezd& p) {
    const bool wrong = p.f_sek_gol == p.f_sek_hv &&
                       static_cast<int32_t>(p.f_rasst_hv) - p.f_rasst_gol != p.f_dlina;
    if (!wrong) {
        p.fault_marks &= static_cast<uint8_t>(~FaultMark::Length);
        return true;
    }
    if (p.fault_marks & FaultMark::Length) return true;
    p.fault_marks |= FaultMark::Length;
    if (isTrain(p.f_vid) && p.f_vid != Kody_Vid_Poezd::Shunting)
        trainingFault("Неверная длина поезда №" + tn(p));
    else
        trainingFault("Неверная длина состава на секции №" + HexSection(p.f_sek_gol) + "h");
    return false;
}

int32_t speedY(int32_t y0, int32_t v) {
    const int32_t y = y0 + 10 - static_cast<int32_t>(std::nearbyint(v * 0.36 + 0.01));
    return std::max(y, y0 - 100);  // above 100 km/h the point stays in its band
}

void speedPoints(const TRec_Poezd& p, int32_t band, int32_t permitted, int32_t aspect) {
    const int32_t y0 = 110 * (band + 1), x = X_Graf_Skor;
    Speed_Pixel(x, speedY(y0, permitted), 0x00FFFF);
    Speed_Pixel(x, speedY(y0, p.f_skorost), 0xFFFFFF);
    uint32_t c;
    if (p.f_vid == Kody_Vid_Poezd::Shunting) c = aspect == 0 ? 0xFF0000 : 0xFFFFFF;
    else c = aspect == 0 ? 0x0000FF : aspect == 1 ? 0x00FFFF : 0x00FF00;
    Speed_Pixel(x, y0 + 13, c);
}

Outcome moveSecond(int32_t& i, int32_t band) {
    TRec_Poezd& p = Poezd.GetItem(i);
    // The exits of the built-in line.
    if (atExit(p)) return leaveLine(i, band);

    // What lies ahead, and how far the train runs in this second.
    const uint8_t k0 = stationUnderHead(p);
    const ObstacleScan scan = ScanFromHead(p);
    // Contact only when this second's step actually reaches the train ahead: one found further
    // up the 3-km scan is not touched.
    const bool contact = scan.train >= 0 && p.f_skorost >= scan.distance;
    const int32_t step = contact ? scan.distance : p.f_skorost;

    if (p.f_skorost > 0) {
        // Starting after a stop.
        if (p.f_stoyanka > 0) {
            ProvHozRaboty(p);
            departureReport(p, k0);
            p.f_stoyanka = 0;
        }
        // The head.
        if (static_cast<int32_t>(p.f_rasst_gol) - step < 0) {
            const uint16_t next = NextSectionOfMove(p.f_sek_gol, p.f_napr);
            if (next == 0) {
                // The train stops where it is, so the overrun is not met again every second.
                p.f_skorost = 0;
                p.f_usk_torm = 0;
                InternalError("Выезд за пределы тупика поездом №" + tn(p), ReportForm::Dialog);
                return Outcome::Abandon;
            }
            const int32_t left = static_cast<int32_t>(p.f_rasst_gol) - step;
            p.f_sek_gol = next;
            p.f_rasst_gol = sat16(VichDlinSekz(next) + left);
            UstSekz(next, SectionRequest::Occupy, p.f_napr, p.f_vid == Kody_Vid_Poezd::Shunting ? 1 : 0, 0);
            ProvOstanovkiNaSt(p);
            ProvHozRaboty(p);
            StopAtOrigin(p);
        } else {
            p.f_rasst_gol = static_cast<uint16_t>(p.f_rasst_gol - step);
        }
        // The tail.
        if (static_cast<int32_t>(p.f_rasst_hv) - step < 0) {
            const uint16_t next = NextSectionOfMove(p.f_sek_hv, p.f_napr);
            if (next == 0) {
                // No way on for the tail (a group changed under the train): it keeps its section.
                p.f_rasst_hv = 0;
            } else {
                const uint16_t old = p.f_sek_hv;
                if (old != p.f_sek_gol && !heldByOther(p, old)) UstSekz(old, SectionRequest::Release, p.f_napr, 0, 0);
                const int32_t left = static_cast<int32_t>(p.f_rasst_hv) - step;
                p.f_sek_hv = next;
                p.f_rasst_hv = sat16(VichDlinSekz(next) + left);
            }
        } else {
            p.f_rasst_hv = static_cast<uint16_t>(p.f_rasst_hv - step);
        }
        // The stopping point.
        if (p.f_rasst_ostan > 0 && p.f_rasst_ostan < 65535) {
            const int32_t r = static_cast<int32_t>(p.f_rasst_ostan) - step;
            p.f_rasst_ostan = r < 1 ? 65535 : static_cast<uint16_t>(r);
        }
        // The coordinate.
        p.f_koord += p.f_napr == 0 ? step : -step;
        kmJumps(p);
        // Contact with the train ahead.
        if (contact) {
            if (p.f_skorost * 0.36 > 3.0) {
                p.f_skorost = 0;
                trainingFault("Столкновение поезда №" + tn(p) + " с другим составом на скорости больше 3 км/ч");
                return Outcome::Abandon;
            }
            p.f_skorost = 0;
            p.f_usk_torm = 0;
            const int32_t j = scan.train;
            switch (Pricepka(p, static_cast<uint8_t>(j))) {
                case 1:
                    Ubr_setku_poezda(band);
                    Poezd.Remove(i);
                    return Outcome::Removed;
                case 2: {
                    std::swap(Poezd.items[i], Poezd.items[j]);
                    Poezd.Remove(j);
                    if (j < i) --i;
                    TRec_Poezd& s = Poezd.GetItem(i);
                    if (s.f_vid != Kody_Vid_Poezd::Shunting && isTrain(s.f_vid) && s.f_treb_stoyanka == 0) {
                        s.f_stoyanka = 0;
                        s.f_treb_stoyanka = static_cast<uint16_t>((40 + platform::R(20)) * 60);
                    }
                    return Outcome::Removed;
                }
                default:
                    break;
            }
        }
    } else {
        // A standing train; a turn-back skips only the rest of the standing second.
        StandingSecond(i, k0);
    }
    TRec_Poezd& q = Poezd.GetItem(i);
    // Length.
    if (!lengthCheck(q)) return Outcome::Abandon;
    // The speed decision.
    const SpeedDecision d = DecideSpeed(q, scan.approach_cap);
    if (d.fault == SpeedDecision::Fault::TailWalk) {
        InternalError("Ошибка при вычислении следующей секции (поезд №" + tn(q) + ", секция - " +
                        HexSection(d.fault_section) + "h)",
                    ReportForm::Dialog);
        return Outcome::Abandon;
    }
    if (d.fault == SpeedDecision::Fault::Lookahead) {
        const bool written = WriteDump();
        StopClock();
        platform::showBox("Ошибка",
                          "п/п TPoezd.Dvij - ошибка вычисления следующей секции для поезда №" + tn(q) +
                              DumpNote(written),
                          platform::BoxIcon::Error, platform::BoxButtons::Ok, platform::BoxModality::Task);
        return Outcome::Abandon;
    }
    // Speed graph points; the distance margin.
    speedPoints(q, band, d.permitted, d.aspect);
    SetMarginToLimit(q, d.permitted);
    // Speeding.
    if (d.permitted < q.f_skorost - 13.888888888888889)
        trainingFault("Превышение скорости больше чем на 5 км/ч. (поезд №" + tn(q) + ")");
    // Kilometre checks.
    if (!kmChecks(q)) return Outcome::Abandon;
    // Minutes with a number.
    if (Sekunda == 0 && q.f_nomer != 0 && q.f_minut < UINT16_MAX) ++q.f_minut;
    // The thread.
    RisPoezdNaGID(q, static_cast<uint8_t>(d.aspect), 0);
    return Outcome::Served;
}

Outcome trainSteps(int32_t& i, int32_t band) {
    TRec_Poezd& p = Poezd.GetItem(i);
    if (Sek_Des == 0) {
        const int32_t f = static_cast<int32_t>(p.f_faza) - 3 + static_cast<int32_t>(platform::R(7));
        p.f_faza = static_cast<uint8_t>(std::clamp(f, 0, 9));
    }
    if (Sek_Des != p.f_faza) return Outcome::Served;
    return moveSecond(i, band);
}

void label(const TRec_Poezd& p, int32_t band) {
    // The text is built only for a picture to write it on: it measures its fields in the font.
    if (Sek_Des == 0 && SpeedGraphsCreated) {
        static std::string t;
        SpeedLabelText(p, t);
        Speed_Label(band, VichZvetPoezda(p), &t);
    } else {
        Speed_Label(band, VichZvetPoezda(p), nullptr);
    }
}

}  // namespace

std::string SpeedLabelText(const TRec_Poezd& p) {
    std::string t;
    SpeedLabelText(p, t);
    return t;
}

void SpeedLabelText(const TRec_Poezd& p, std::string& t) {
    // Every train's label is made every model second. The measured fields and the times are made
    // first; the rest is written in place into the string, sized once for the longest label.
    using namespace std::string_view_literals;
    static constexpr std::string_view words[] = {""sv, "   груз"sv, "   пасс"sv, "   приг"sv,
                                                 "   рез"sv, "   ман"sv, "   хоз"sv};
    auto rounded = [](double x) { return static_cast<long>(std::nearbyint(x)); };
    auto text = [](long v) {
        char b[24];
        return std::string(b, std::to_chars(b, b + sizeof b, v).ptr);
    };
    const std::string speed = VyravnStr(text(rounded(p.f_skorost / 10.0 * 3.6)), 2);
    const std::string ahead = VyravnStr(text(rounded(p.f_rasst_gol / 10.0)), 4);
    const std::string delay = VyravnStr(text(p.f_zaderjka), 2);
    const std::string standing = SekVStr(p.f_stoyanka), required = SekVStr(p.f_treb_stoyanka);

    // The fixed words take under 300 bytes, each of the five numbers under 24.
    t.resize(300 + 5 * 24 + p.f_nomer_str.size() + speed.size() + ahead.size() + delay.size() +
             standing.size() + required.size());
    char* const begin = t.data();
    char* w = begin;
    auto put = [&w](std::string_view v) {
        std::memcpy(w, v.data(), v.size());
        w += v.size();
    };
    auto number = [&w](long long v) { w = std::to_chars(w, w + 24, v).ptr; };
    if (p.f_nomer != 0) {
        put("   № "sv);
        put(p.f_nomer_str);
    }
    if (isTrain(p.f_vid)) put(words[p.f_vid]);
    if (p.f_nomer == 0) put(p.f_napr == 0 ? "   чет"sv : "   нечет"sv);
    put("   длина "sv);
    number(rounded(p.f_dlina / 10.0));
    put(" м  вес "sv);
    number(p.f_ves);
    put(" т   скорость "sv);
    put(speed);
    put(" км/ч   полож "sv);
    number(p.f_koord / 10000);
    put(","sv);
    number((p.f_koord % 10000) / 1000);
    put(" км   до след секции "sv);
    put(ahead);
    put(" м   задержка "sv);
    put(delay);
    put(" сек   стоянка "sv);
    put(standing);
    put("   треб стоянка "sv);
    put(required);
    put("   до остановки "sv);
    if (p.f_rasst_ostan > 0 && p.f_rasst_ostan < 65535) {
        number(rounded(p.f_rasst_ostan / 10.0));
        put(" м"sv);
    } else {
        put("0 м"sv);
    }
    t.resize(static_cast<size_t>(w - begin));
    // the speed graphs write it followed by 16 spaces
}

void RisPoezdNaGID(TRec_Poezd& p, uint8_t aspect, uint8_t mode) {
    if (Stanz2) {
        uint16_t x = p.f_gid1_x, y = p.f_gid1_y;
        uint8_t s[3];
        std::copy(std::begin(p.f_gid1_sost), std::end(p.f_gid1_sost), s);
        p.f_gid1_x = p.f_gid2_x;
        p.f_gid1_y = p.f_gid2_y;
        std::copy(std::begin(p.f_gid2_sost), std::end(p.f_gid2_sost), p.f_gid1_sost);
        Form_GID_dop.ProrisGID(p, aspect, mode);
        p.f_gid2_x = p.f_gid1_x;
        p.f_gid2_y = p.f_gid1_y;
        std::copy(std::begin(p.f_gid1_sost), std::end(p.f_gid1_sost), p.f_gid2_sost);
        p.f_gid1_x = x;
        p.f_gid1_y = y;
        std::copy(s, s + 3, p.f_gid1_sost);
    }
    Form_GID.ProrisGID(p, aspect, mode);
}

int32_t VichPolojNaPer(const TRec_Poezd& p) {
    const TRec_Sekziya& h = section(p.f_sek_gol);
    if (h.f_nom_per == 0) return -1;
    const TRec_Peregon* per = Peregon.GetItem(h.f_nom_per);
    if (!per || per->f_dlina == 0) return -1;
    const uint16_t lo = std::min(per->f_sekz_perv, per->f_sekz_posl), hi = std::max(per->f_sekz_perv, per->f_sekz_posl);
    uint16_t s = p.f_napr == 0 ? per->f_sekz_posl : per->f_sekz_perv;
    double sum = 0;
    while (s != p.f_sek_gol) {
        if (s < lo || s > hi) return -1;  // the head is not where the haul's numbering says
        sum += section(s).f_dlina_pr;
        s = static_cast<uint16_t>(p.f_napr == 0 ? s - 1 : s + 1);
    }
    sum += static_cast<double>(h.f_dlina_pr) - p.f_rasst_gol;
    return static_cast<int32_t>(std::nearbyint(sum / per->f_dlina * 100));
}

void TPoezd::Dvij() {
    if (Sek_Des == 0) {
        if (Minuta == 0 && Sekunda == 0) hourlyWork();
        ++X_Graf_Skor;
    }
    SdvigGrafSkorost();
    int32_t band = 0;
    Trains_By_Section.build();
    // The index is dropped however the walk ends.
    struct Drop {
        ~Drop() { Trains_By_Section.clear(); }
    } drop;
    for (int32_t i = 0; i < Count();) {
        TRec_Poezd& p = *items[static_cast<size_t>(i)];
        const uint8_t v = p.f_vid;
        if (isTrain(v)) {
            const int32_t count = Count();
            const uint16_t head = p.f_sek_gol, tail = p.f_sek_hv;
            const Outcome o = trainSteps(i, band);
            // Records added, removed or gone out of the line change the indexes: build anew.
            if (Count() != count || o == Outcome::Left) Trains_By_Section.build();
            else if (o != Outcome::Abandon && (GetItem(i).f_sek_gol != head || GetItem(i).f_sek_hv != tail))
                Trains_By_Section.moved(i, head, tail);
            switch (o) {
                case Outcome::Abandon: return;
                case Outcome::Removed: continue;
                case Outcome::Left: ++i; continue;
                case Outcome::Served: break;
            }
            label(GetItem(i), band);
            ++band;
        } else if (v >= 17 && v <= 22) {
            if (Sek_Des == p.f_faza) {
                if (v <= 19) {
                    if (p.f_stoyanka < UINT16_MAX) ++p.f_stoyanka;
                    RisPoezdNaGID(p, 0, 0);
                }
                if (!lengthCheck(p)) return;
            }
        } else if (v >= 241) {
            if (Sek_Des == p.f_faza && Sekunda == 0) {
                if (p.f_minut < UINT16_MAX) ++p.f_minut;
                if (p.f_minut > 1440) {
                    Remove(i);
                    Trains_By_Section.build();
                    continue;
                }
            }
        }
        ++i;
    }
}

}  // namespace dnc

/*
 * Works out a consist, either freshly drawn at random or taken from a queued record, then finds
 * the section for the forming point, tests that it is free and long enough, and puts the train
 * there. Formir_sostav drives this in one pass: BuildConsist fills a Consist, the station branches
 * set section, direction, coordinate and initial speed, and common tests follow. A request for a
 * queue record returns before the section search, and a check returns before the train list is
 * touched. Placement adds to Poezd first, then occupies the section, lights the approach and sets
 * the speed, because each step relies on the one before.
 */
#include "traffic/formation.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/clock.h"
#include "core/errors.h"
#include "core/lamps.h"
#include "core/layout.h"
#include "core/text.h"
#include "core/topology.h"
#include "graphs/speed.h"
#include "platform/messages.h"
#include "platform/system.h"
#include "platform/window_hooks.h"
#include "traffic/departure.h"
#include "traffic/dispatch_checks.h"
#include "traffic/nomer.h"
#include "traffic/selektor.h"
#include "traffic/speed_model.h"
#include "traffic/stanz_nazn.h"
#include "traffic/train_texts.h"

namespace dnc {

namespace {

using platform::R;

const char* const CannotForm = "Формирование невозможно, т.к. ";

// A bound of zero or less gives 0 without calling R; cast to unsigned, a negative bound would
// become a huge one.
int32_t Rnd(int32_t n) { return n <= 0 ? 0 : static_cast<int32_t>(R(static_cast<uint32_t>(n))); }

// An unknown section counts as not free, so callers refuse instead of reading a null record.
bool Free(uint16_t s) {
    const TRec_Sekziya* x = SectionOrNull(s);
    return x && x->f_sost == SectionState::Free;
}

// An unknown section adds 0 to the coordinate sums below.
int32_t Len(uint16_t s) { return SectionOrNull(s) ? VichDlinSekz(s) : 0; }

// Used inside fault messages, so it must not throw itself: a code outside 0 to 255, or a failed
// name lookup, is shown as the plain number.
std::string Name(int32_t code) {
    if (code < 0 || code > 255) return std::to_string(code);
    try {
        return NazvStanzPadezh(code, 0);
    } catch (...) {
        return std::to_string(code);
    }
}

// Leaves the clock alone, unlike DataFault, since a refusal is a normal answer to the trainee.
void Refuse(const std::string& text) {
    platform::showBox(CaptionError, text, platform::BoxIcon::Error);
    platform::windows().showMainWindow();
}

// The clock is stopped before the box opens, so the model does not run on while the fault is on
// screen.
void DataFault(const std::string& text) {
    StopClock();
    platform::showBox(CaptionError, text, platform::BoxIcon::Error);
}

// The pointer refers to the queue's own first record, so use it at once and do not keep it. A
// queue index out of range is treated like an empty queue.
const TRec_Poezd_Ochered* Head(size_t q) {
    if (q >= Ochered_Form.size() || Ochered_Form[q].Count() == 0) return nullptr;
    return &Ochered_Form[q].GetItem(0);
}

// A queue head due within 10 minutes, told with its consist phrase; false when none.
bool HeadDueSoon(size_t q, bool by_number) {
    const TRec_Poezd_Ochered* h = Head(q);
    // Values 0 to 10 block the order and 11 lets it through; 0 gets its own wording, "now", below.
    if (!h || h->f_vrem_do >= 11) return false;
    std::string phrase;
    if (by_number) phrase = "выставлен поезд №" + std::to_string(h->f_nomer);
    else h->TextSostava(2, phrase);
    if (h->f_vrem_do == 0) Refuse(std::string(CannotForm) + "сейчас будет " + phrase);
    else Refuse(std::string(CannotForm) + "через " + std::to_string(h->f_vrem_do) + " мин. будет " + phrase);
    return true;
}

// Length is in decimetres and weight in tonnes. A locoType of 0 means wagons without a locomotive.
struct Consist {
    int32_t n = 0, length = 0, weight = 0, category = 0, locoType = 0, locoNumber = 0;
};

// Kinds up to 6 get a locomotive where one applies; 17, 18, 19 and 21 share the wagon arithmetic
// of their counterparts but keep locoType 0. For kind 1, category 7 and 60 wagons, the length is
// 60 * 140 = 8400 dm before the locomotive and the weight 60 * 24 = 1440 t.
Consist BuildConsist(int32_t kind, int32_t category) {
    Consist c;
    c.category = category;
    switch (kind) {
        case 1:
        case 17: {
            c.n = 56 + Rnd(13);
            int32_t w;
            switch (category) {
                case 1: w = 21 + Rnd(5); break;
                case 4: w = 79 + Rnd(6); break;
                case 5: w = 56 + Rnd(6); break;
                case 6: w = 57 + Rnd(6); break;
                case 7: w = 24; break;
                case 8: w = 21; break;
                case 9: w = 22; break;
                default: w = 55 + Rnd(36); break;
            }
            c.length = c.n * 140;
            c.weight = c.n * w;
            if (kind == 1) c.locoType = 2;
            break;
        }
        case 2: case 3: case 18: case 19:
            // Here category arrives as a wagon count, varied only above 10: 18 with a draw of 4
            // gives 18 + 4 - 2 = 20 wagons, 5000 dm. The stored category is then replaced by 2.
            c.n = category > 10 ? category + Rnd(5) - 2 : category;
            c.length = c.n * 250;
            c.weight = c.n * 50;
            c.category = 2;
            if (kind == 2 || kind == 3) c.locoType = 3;
            break;
        case 4:
            c.category = 3;
            c.locoType = 2;
            break;
        case 5:
        case 21:
            // Category is again the wagon count, taken exactly, and the stored category becomes
            // 10.
            c.n = category;
            c.length = c.n * 140;
            c.weight = c.n * 50;
            c.category = 10;
            if (kind == 5) c.locoType = 52;
            break;
        case 6:
            // No wagons here: the length comes wholly from LocomotiveLength below. The type drawn
            // also chooses the wording of the final message.
            if (category == 20) {
                c.locoType = 200 + Rnd(3);
                break;
            }
            switch (category) {
                case 21: case 22: case 26: case 27: case 34: c.n = 5; c.weight = 105; break;
                case 23: case 25: c.n = 15; c.weight = 315; break;
                case 24: c.n = 15; c.weight = 750; break;
                case 30: case 31: case 32: c.n = 1; c.weight = 50; break;
                case 33: c.n = 1; c.weight = 21; break;
                // A category not listed keeps zero wagons, leaving a locomotive alone.
                default: break;
            }
            c.length = c.n * 140;
            c.locoType = 2;
            break;
        default:
            break;
    }
    if (kind < 16 && c.locoType != 0) c.length += LocomotiveLength(static_cast<uint8_t>(c.locoType));
    // This number is what Formir_sostav looks for to tell that the locomotive is already out on
    // the line.
    if (kind == 1 && category == 15) c.locoNumber = 503;
    return c;
}

}  // namespace

bool TrainListHasRoom() {
    // This only answers whether room can be had and removes nothing. leaveLine adds Departed to a
    // train's kind, so a kind above that value marks a copy that has left.
    if (Poezd.Count() < MaxTrains) return true;
    for (int32_t i = 0; i < Poezd.Count(); ++i)
        if (Poezd.GetItem(i).f_vid > Kody_Vid_Poezd::Departed) return true;
    return false;
}

namespace {

// Compares addresses without reading through p, so it can be asked about a record that has since
// been removed.
bool StillInList(const TRec_Poezd* p) {
    for (int32_t i = 0; i < Poezd.Count(); ++i)
        if (&Poezd.GetItem(i) == p) return true;
    return false;
}

}  // namespace

// Every refusal comes before Poezd.Dobav, so a refused call adds no train. The plan is handed to
// the train only for the maintenance kind; otherwise it is destroyed when the call returns.
FormationResult Formir_sostav(int32_t code, int32_t kind, int32_t category, int32_t origin, int32_t destination,
                              int32_t number, int32_t features, int32_t type, std::unique_ptr<TRec_Poezd_Hoz_Rab> plan,
                              const TRec_Poezd_Ochered* queued) {
    FormationResult res;
    const bool order = type == FormationCall::Order;
    const bool check = type == FormationCall::Check;
    Consist c;
    if (order || (type == FormationCall::Record && !queued)) {
        // The locomotive numbered 503 can serve one train at a time. A departed copy has a changed
        // kind and so does not block it.
        if (kind == 1 && category == 15)
            for (int32_t i = 0; i < Poezd.Count(); ++i) {
                const TRec_Poezd& p = Poezd.GetItem(i);
                if (p.f_vid == 1 && p.f_nom_lok1 == 503) {
                    Refuse(std::string(CannotForm) + "вывозной локомотив занят.");
                    return res;
                }
            }
        c = BuildConsist(kind, category);
        if (!order) {
            if (number == 0 && kind >= 1 && kind <= 4)
                number = Vich_Nom_Poezd(static_cast<uint8_t>(kind), static_cast<uint8_t>(c.category),
                                       static_cast<uint8_t>(origin), static_cast<uint8_t>(destination), 0);
            auto r = std::make_unique<TRec_Poezd_Ochered>();
            r->f_vid = static_cast<uint8_t>(kind);
            r->f_dlina = static_cast<uint16_t>(c.length);
            r->f_ves = static_cast<uint16_t>(c.weight);
            r->f_kateg = static_cast<uint8_t>(c.category);
            r->f_nomer = static_cast<uint16_t>(number);
            r->f_osob = static_cast<uint8_t>(features);
            r->f_kol_pe = static_cast<uint8_t>(c.n);
            r->f_st_form = static_cast<uint8_t>(origin);
            r->f_st_nazn = static_cast<uint8_t>(destination);
            r->f_rezerv1 = 0;
            r->f_rezerv2 = 0;
            r->f_rezerv3 = 255;
            res.record = std::move(r);
            return res;
        }
    } else if (queued) {
        // A queued train: its length and weight, the category given; no wagons or locomotive.
        c.length = check ? 0 : queued->f_dlina;
        c.weight = queued->f_ves;
        c.category = category;
    }

    // Section 0 means that no forming section was found. Coordinates are in decimetres, so 8211000
    // is km 821.1.
    uint16_t section = 0;
    uint8_t direction = 0;
    int32_t coordinate = 0;
    int32_t v0 = 0;  // km/h
    bool lock_311 = false;
    int32_t place = code;  // the station the train is formed at
    // Codes from 0xF000 carry the section number itself: 0xF00A gives section 10, with direction
    // and coordinate left at 0. The river port needs its own direction, coordinate and station
    // name.
    if (code >= 0xF000) {
        if (Var_Dannyh == 1 && code == RechportPoint) {
            section = 201;
            direction = 1;
            coordinate = 115500;
            place = 86;
        } else {
            const int32_t s = code - 0xF000;
            // The bound rejects codes that the 16-bit cast would fold onto a real section: an s of
            // 0x10005 would look like section 5.
            if (SectionOrNull(static_cast<uint16_t>(s)) && s < 0x1000) section = static_cast<uint16_t>(s);
        }
    } else if (Var_Dannyh == 1) {
        uint8_t t;
        if (order && code == 52 && (kind == 4 || kind == 6)) {
            // Section 15 is the approach for tracks up to 100, so this first search is made only
            // while it is free; the second search follows if no track was found.
            t = Free(15) ? VichSvobPut(52, static_cast<uint8_t>(kind), 0, 2, 0, 0) : 0;
            if (t == 0) t = VichSvobPut(52, static_cast<uint8_t>(kind), 0, 1, 0, 0);
        } else {
            t = VichSvobPut(static_cast<uint8_t>(code), static_cast<uint8_t>(kind), 0, 0, 0, 0);
        }
        // Without a free track an order is refused aloud and a queued train gets an empty result.
        // Station 41 is the exception: a queued train may still come up to its approach and stand
        // there.
        if (t == 0 && code >= 41 && code <= 52) {
            if (order) {
                Refuse(std::string(CannotForm) + "на станции\r\nнет свободного пути для данного типа ПС");
                return res;
            }
            if (code != 41) return res;
        }
        if (code == 41) {
            if (order) {
                if ((origin != 41 && (!Free(311) || !Free(312))) || (origin == 41 && !Free(317))) {
                    Refuse(std::string(CannotForm) + "занят подход");
                    return res;
                }
                if (origin != 41)
                    if (const TRec_Poezd_Ochered* h = Head(3); h && h->f_vrem_do < 11) {
                        Refuse(std::string(CannotForm) + "на подходе поезд №" + std::to_string(h->f_nomer));
                        return res;
                    }
                if (HeadDueSoon(2, false)) return res;
            }
            // An order or a queued train without a destination asks the trainee; a Tag of 0
            // afterwards ends the call with nothing placed.
            if (destination == 0) {
                // A check asks nobody: the record's train is simply not placeable now.
                if (check) return res;
                platform::windows().hideMenuAndKeypad();
                Form_Stanz_Nazn.SozdatRB(category == 15 ? 101 : 100);
                Form_Stanz_Nazn.ShowModal();
                destination = Form_Stanz_Nazn.Tag;
                if (destination == 0) {
                    platform::windows().showMainWindow();
                    return res;
                }
            }
            if (origin == 41) {
                section = 317;
                // The base coordinate is that of the section's exit end; the head's offset from
                // that end is applied later.
                coordinate = 6988000 - Len(303) - Len(310);
            } else {
                section = 312;
                coordinate = 6988000 - Len(303) - Len(310) - Len(311);
                // With section 311 free the train enters moving; otherwise v0 stays 0 and it
                // starts standing.
                if (Free(311)) {
                    v0 = 35;
                    lock_311 = !check && Free(312);
                }
            }
        } else if (code == 48) {
            section = 113;
            direction = 1;
            coordinate = 8211000;
        } else if (code == 52) {
            if (order) {
                // Tracks above 100 are reached through section 19 and queue 0, the others through
                // section 15 and queue 1, so each order is tested against its own approach.
                if (HeadDueSoon(t > 100 ? 0 : 1, t > 100)) return res;
                if ((t > 100 && !Free(19)) || (t <= 100 && !Free(15))) {
                    Refuse(std::string(CannotForm) + "занят подход");
                    return res;
                }
            }
            direction = 1;
            if (t > 100) {
                section = 19;
                coordinate = 9131000 + Len(1) + Len(16) + Len(11) + Len(14);
            } else {
                section = 15;
                coordinate = 9131000 + Len(1) + Len(16);
            }
        } else if (code == 54) {
            if (order) {
                const TRec_Stanz* s54 = Stanz2 && Stanz2->Count() > 1 ? Stanz2->GetItem(1) : nullptr;
                // A missing second station list, station or slot counts as not busy.
                const bool slot_busy = s54 && s54->f_zad_marsh1 && s54->f_zad_marsh1->f_sost != SlotState::Idle;
                if (!Free(233) || slot_busy) {
                    Refuse(std::string(CannotForm) + "занят подход");
                    return res;
                }
                if (VichVozmOtprSostNaSt_u1(54, 1, 1, 0, 0) == 0) {
                    Refuse(std::string(CannotForm) + "будет затор");
                    return res;
                }
            }
            if (Free(233)) v0 = 55;
            section = 232;
            direction = 1;
            coordinate = 559000;
        }
    }
    // Done after the station branches because the destination may have been chosen in the dialog
    // just now, and the number is worked out from it.
    if (code < 0xF000 && number == 0 && kind >= 1 && kind <= 4 && !(kind == 1 && category == 15))
        number = Vich_Nom_Poezd(static_cast<uint8_t>(kind), static_cast<uint8_t>(c.category), static_cast<uint8_t>(origin),
                               static_cast<uint8_t>(destination), 0);
    if (section == 0) {
        DataFault("п/п Formir_sostav - не прописаны секции для ст.(рзд) " + Name(place));
        return res;
    }
    // Only an order explains itself; a queued train gets an empty result without a box.
    if (!Free(section)) {
        if (order) Refuse(std::string(CannotForm) + "занят подход");
        return res;
    }
    // A check ends before the length tests, which is why its consist length was left at 0.
    if (check) {
        // A full train list makes the queue wait as if the section were taken.
        if (!TrainListHasRoom()) return res;
        res.check = queued;
        return res;
    }
    const int32_t sectionLength = Sekziya.Rec(section).f_dlina_pr;
    // The 40 dm is the smallest gap left between the head and the section's end.
    if (sectionLength < c.length + 40) {
        DataFault("п/п Formir_sostav - длина поезда больше длины секции формирования по ст.(рзд) " + Name(place));
        return res;
    }
    int32_t off;
    if (kind > 16) {
        off = 10 * (40 + Rnd(61));
        // If the first offset does not fit, another is drawn from the room beyond 400 dm. Section
        // 8500, length 8000 and offset 700 overrun, so the room is 100 and the new offset starts
        // at 400.
        if (sectionLength < c.length + off) {
            int32_t room = sectionLength - c.length - 400;
            if (room <= 0) room = 400;
            off = 400 + Rnd(room);
        }
    } else {
        off = 10 * (4 + Rnd(97));
        // The redraw stays within the section: with section 9000 and length 8960 the bound is 0,
        // Rnd gives 0 and the offset is exactly 40.
        if (sectionLength < c.length + off) off = 40 + Rnd(sectionLength - c.length - 40);
    }
    // Coordinates grow in direction 0 and fall in direction 1, so a head short of the exit end
    // lies below it in the first case and above it in the second.
    coordinate += direction == 0 ? -off : off;
    if (c.length >= 9961) {
        DataFault("п/п Formir_sostav - длина состава больше длины пути (1000 м)");
        return res;
    }
    // Needed for wagons alone: their offset is at least 400 dm even when less room is left.
    if (sectionLength < c.length + off) {
        DataFault("п/п Formir_sostav - хвост поезда за пределами секции формирования по ст.(рзд) " + Name(place));
        return res;
    }
    TRec_Poezd* pp = Poezd.Dobav();
    if (!pp) return res;  // the list has shown why
    TRec_Poezd& p = *pp;
    p.f_vid = static_cast<uint8_t>(kind);
    p.f_napr = direction;
    p.f_usk_torm = 0;
    p.f_dlina = static_cast<uint16_t>(c.length);
    p.f_sek_gol = p.f_sek_hv = section;
    p.f_rasst_gol = static_cast<uint16_t>(off);
    // The distances must differ by exactly the train's length while both ends share a section, or
    // lengthCheck reports a fault. Length 8400 with offset 500 gives 500 and 8900.
    p.f_rasst_hv = static_cast<uint16_t>(c.length + off);
    p.f_dop_skor = kind >= 1 && kind <= 4 ? Speed_100 : kind == 5 ? Speed_60 : kind == 6 ? Speed_80 : 0;
    // The tenth of a second in which TPoezd::Dvij moves this train; trainSteps later shifts it at
    // random within 0 to 9.
    p.f_faza = 5;
    p.f_treb_skor = 0;
    p.f_ves = static_cast<uint16_t>(c.weight);
    p.f_koord = coordinate;
    p.f_stoyanka = 0;
    p.f_zapas_skor = static_cast<uint8_t>(5 + Rnd(18));
    p.f_skorost = 0;  // the initial speed is given once the approach is lit, below
    p.f_zaderjka = 0;
    p.f_kateg = static_cast<uint8_t>(c.category);
    p.f_st_form = static_cast<uint8_t>(origin);
    p.f_st_nazn = static_cast<uint8_t>(destination);
    p.f_kol_pe = static_cast<uint8_t>(c.n);
    p.f_rezerv5 = 255;
    if (kind < 16) {
        p.f_nomer = static_cast<uint16_t>(number);
        p.f_osob = static_cast<uint8_t>(features);
        p.f_nomer_str = FormNomerStr(p.f_nomer, p.f_osob);
        UstDinamikuPoezda(p, 2);
        p.f_tip_lok1 = static_cast<uint8_t>(c.locoType);
        p.f_nom_lok1 = static_cast<uint16_t>(c.locoNumber);
        if (kind == Kody_Vid_Poezd::Maintenance) p.f_hoz_rab = std::move(plan);
        // Dvij gives each train on the line a band of the speed graph, and leaveLine takes it away
        // with Ubr_setku_poezda.
        Dob_setku_poezda();
    }
    UstSekz(section, SectionRequest::Occupy, direction, 0, 0);
    // The approach is locked and its signal lit only once the train exists.
    if (lock_311) {
        // Locking and lighting come before the speed is set, so that ScanFromHead below already
        // meets the lit signal.
        UstSekz(311, SectionRequest::Lock, 0, 1, 0);
        if (const uint16_t l = NomLampSvetofor(312, 0, 0)) UstZvetLamp(l, 3);
    }
    if (v0 > 0) {
        // A train placed close to a signal at stop may not run its full initial speed: it
        // starts at no more than the movement will permit it there, or it would be speeding
        // the moment it exists.
        const int32_t permitted = std::min<int32_t>(
            {static_cast<int32_t>(VichSkor(section, p.f_vid)), static_cast<int32_t>(p.f_dop_skor),
             ScanFromHead(p).approach_cap});
        // Speed is held in decimetres per second: 35 km/h / 0.36 is about 97. The lower of this
        // and the permitted speed is then cut by the train's reserve, never below 0.
        const double v = std::min(v0 / 0.36, static_cast<double>(permitted));
        p.f_skorost = static_cast<uint16_t>(std::max(
            0.0, std::nearbyint(v - VichZapasSkor(p, static_cast<int32_t>(std::nearbyint(v))))));
    }
    res.train = &p;
    const uint8_t locoType = static_cast<uint8_t>(c.locoType);
    // Copied before any message appears: once a box is open the train may be removed, and p must
    // not be read after that.
    const uint16_t trainNumber = p.f_nomer;
    // A train standing at the entry signal is announced by the selector message, which for an
    // order replaces the confirmation box.
    if (Var_Dannyh == 1 && place == 41 && section == 312 && p.f_skorost == 0) {
        Soobsh_Selektor(std::to_string(trainNumber) + "-й у входного по Сургуту", 41, 0, 1);
    } else if (order) {
        const char* text = kind == 4 ? "Локомотив сформирован"
                           : kind == 6 && c.category == 20 ? (locoType == 200 ? "Дрезина сформирована" : "Мотовоз сформирован")
                           : kind >= 16 ? "Состав сформирован"
                                       : "Поезд сформирован";
        platform::showBox("Сообщение", text, platform::BoxIcon::Information);
    }
    if (order) platform::windows().showMainWindow();
    // A box lets the clock run: the train may have gone meanwhile.
    if (!StillInList(res.train)) res.train = nullptr;
    return res;
}

}  // namespace dnc

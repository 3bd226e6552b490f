/*
 * Holds trains waiting to be formed and hands the head to Formir_sostav once its minutes run out.
 * Dobav inserts a record by hold or due time; Obr then serves it once a minute, in the second
 * Dobav drew for it. Unheld trains stand before held ones, and a train too close behind another is
 * normally pushed back to 8 minutes after it. f_vrem_do doubles as a mark: QueuePlacing means the
 * head's formation is in progress. Formation can show a box, so positions found before it are
 * stale afterwards.
 */
#include "traffic/ochered.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

#include "core/settings.h"
#include "core/clock.h"
#include "core/data_file.h"
#include "core/layout_reader.h"
#include "platform/system.h"
#include "traffic/departure.h"
#include "traffic/dispatch_checks.h"
#include "traffic/formation.h"
#include "traffic/nomer.h"
#include "traffic/plan_form.h"
#include "traffic/train_texts.h"

namespace dnc {

namespace {

using platform::R;

int32_t Rnd(int32_t n) { return n <= 0 ? 0 : static_cast<int32_t>(R(static_cast<uint32_t>(n))); }

bool Placing(const TRec_Poezd_Ochered& r) { return r.f_vrem_do == QueuePlacing; }

}  // namespace

// Squaring an even draw makes short delays the common ones. With limit 100, s is 10 and r runs
// from 0 to 9, so the result lies between 10 and 92. A negative limit gives the minimum, 10.
int32_t SluchZaderj(int32_t limit) {
    if (limit < 0) return 10;
    const int32_t s = static_cast<int32_t>(std::nearbyint(std::sqrt(static_cast<double>(limit))));
    const int32_t r = Rnd(s);
    return 10 + r * r + Rnd(2);
}

int32_t VichOtklOtGrafika(const TRec_Poezd_Ochered& r) {
    for (size_t z : PlanRecords()) {
        if (Mas_Chisel[z + 1] != r.f_nomer) continue;
        const uint16_t hhmm = Mas_Chisel[z];
        const int32_t plan = hhmm / 100 * 60 + hhmm % 100;
        // A head being placed is due now.
        const int32_t due = Placing(r) ? 0 : r.f_vrem_do;
        // Wrapped to -180..1260, so up to 3 hours count as early and the rest as late. At 23:50
        // with 20 minutes left and a plan time of 00:05, 1430 + 20 - 5 = 1445 becomes 5.
        int32_t d = Chas * 60 + Minuta + due - plan;
        while (d < -180) d += 1440;
        while (d > 1260) d -= 1440;
        return 5 * static_cast<int32_t>(std::nearbyint(d / 5.0));
    }
    return 1;
}

// Owns the record passed in, or has one made from the other arguments. False means that none could
// be made or the queue is full, and a record passed in is then destroyed. Trains already queued
// keep their times; only the new one is pushed back.
bool TOchered_Form::Dobav(uint16_t number, uint16_t features, uint16_t hold, uint16_t timeLeft, uint8_t origin,
                          uint8_t destination, uint8_t category, std::unique_ptr<TRec_Poezd_Hoz_Rab> plan,
                          std::unique_ptr<TRec_Poezd_Ochered> record) {
    if (!record) {
        // The record is made first: the formation may show a box, and the queue may change then.
        const int32_t kind = number != 0 ? VichKategPoNom(number) : category == Kody_Kateg_Poezd::Locomotive ? 4 : 1;
        FormationResult f = Formir_sostav(f_kod_stanz, kind, category, origin, destination, number, features,
                                          FormationCall::Record, std::move(plan), nullptr);
        if (!f.record) return false;
        record = std::move(f.record);
    }
    if (Count() >= MaxQueuedTrains) return false;
    int32_t p = Count() > 0 && Placing(GetItem(0)) ? 1 : 0;
    // Held trains go behind all unheld ones, by rising hold; among equal holds the newcomer is
    // last.
    if (hold > 0) {
        while (p < Count() && GetItem(p).f_uderj <= hold) ++p;
    } else {
        while (p < Count()) {
            const TRec_Poezd_Ochered& r = GetItem(p);
            if (r.f_uderj != 0) break;
            // State 2 adds the delay still running, and state 3 is passed whatever its time. A
            // train due in 20 with a state 2 delay of 15 counts as 35, so a newcomer due in 30
            // goes before it.
            const bool ahead = ((r.f_sost_zaderj == 0 || r.f_sost_zaderj == 1) && r.f_vrem_do <= timeLeft) ||
                               (r.f_sost_zaderj == 2 && int32_t{r.f_vrem_do} + r.f_vrem_zaderj <= timeLeft) ||
                               r.f_sost_zaderj == 3;
            if (!ahead) break;
            ++p;
        }
    }
    TRec_Poezd_Ochered& r = *record;
    r.f_uderj = hold;
    r.f_vrem_do = timeLeft;
    // State 1 is exempt from spacing, as such a train may be overtaken while its delay runs.
    // Otherwise, behind a train due in 20, a newcomer due in 25 becomes due in 28.
    if (hold == 0 && p > 0 && r.f_sost_zaderj != 1) {
        const TRec_Poezd_Ochered& prev = GetItem(p - 1);
        if (Placing(prev)) {
            if (timeLeft <= 8) {
                r.f_vrem_do = 8;
                r.f_sost_zaderj = 3;
            }
        } else if (int32_t{timeLeft} - prev.f_vrem_do <= 8) {
            r.f_vrem_do = static_cast<uint16_t>(prev.f_vrem_do + 8);
            r.f_sost_zaderj = 3;
        }
    }
    // The second of the minute in which Obr serves this record; one that returns from its hold
    // draws anew.
    r.f_sek = static_cast<uint8_t>(Rnd(60));
    items.insert(items.begin() + p, std::move(record));
    return true;
}

// Times are only raised, front to back, so each step sees the corrected train ahead. With m = 10,
// due times 3, 9 and 30 become 10, 18 and 30.
void TOchered_Form::UstMinVrem(uint8_t m) {
    for (int32_t i = 0; i < Count(); ++i) {
        TRec_Poezd_Ochered& r = GetItem(i);
        if (r.f_uderj != 0 || Placing(r)) continue;
        if (i == 0 || Placing(GetItem(i - 1))) {
            if (r.f_vrem_do < m) r.f_vrem_do = m;
        } else {
            const TRec_Poezd_Ochered& prev = GetItem(i - 1);
            if (prev.f_uderj == 0 && r.f_vrem_do < prev.f_vrem_do + 8) {
                r.f_vrem_do = static_cast<uint16_t>(prev.f_vrem_do + 8);
                r.f_sost_zaderj = 3;
            }
        }
    }
}

void TOchered_Form::Obr() {
    if (Sek_Des != 0) return;
    // Kept for the whole pass, since Sekunda may move on while a box is open.
    const uint8_t second = Sekunda;
    // Each record once per pass, found again by identity after anything that can show a box.
    std::vector<const TRec_Poezd_Ochered*> served;
    // Compares addresses only, so r may already be destroyed; after a box, read nothing through r
    // until this has found it.
    const auto index_of = [this](const TRec_Poezd_Ochered* r) {
        for (int32_t i = 0; i < Count(); ++i)
            if (&GetItem(i) == r) return i;
        return -1;
    };
    for (int32_t i = 0; i < Count(); ++i) {
        TRec_Poezd_Ochered* r = &GetItem(i);
        if (r->f_sek != second || std::find(served.begin(), served.end(), r) != served.end()) continue;
        served.push_back(r);
        if (r->f_uderj > 0) {
            if (r->f_uderj > 1) {
                --r->f_uderj;
                continue;
            }
            // The hold ends: back in as an unheld train, its due time as it was.
            std::unique_ptr<TRec_Poezd_Ochered> own = std::move(items[static_cast<size_t>(i)]);
            items.erase(items.begin() + i);
            own->f_uderj = 0;
            const TRec_Poezd_Ochered& z = *own;
            Dobav(z.f_nomer, z.f_osob, 0, z.f_vrem_do, z.f_st_form, z.f_st_nazn, z.f_kateg, nullptr, std::move(own));
            --i;
            continue;
        }
        if (Placing(*r)) continue;
        // The due time stands still while a delay runs. In state 1 a follower due no later
        // overtakes, one place a minute; in state 2 the train keeps its place and followers stay
        // behind it.
        if (r->f_vrem_zaderj > 0) {
            --r->f_vrem_zaderj;
            if (r->f_sost_zaderj == 1) {
                if (r->f_vrem_zaderj == 0) {
                    r->f_sost_zaderj = 0;
                } else if (i + 1 < Count()) {
                    const TRec_Poezd_Ochered& next = GetItem(i + 1);
                    if (next.f_uderj == 0 && !Placing(next) && next.f_vrem_do <= r->f_vrem_do)
                        std::swap(items[static_cast<size_t>(i)], items[static_cast<size_t>(i) + 1]);
                }
            } else if (r->f_sost_zaderj == 2 && r->f_vrem_zaderj == 0) {
                r->f_sost_zaderj = 0;
            }
            continue;
        }
        bool count_down = true;
        if (i == 0) {
            if (r->f_vrem_do == 0) {
                // Marked before the call, so that a nested pass during a box skips this record and
                // Dobav inserts nothing ahead of it.
                r->f_vrem_do = QueuePlacing;
                const TRec_Poezd_Ochered z = [&] {
                    TRec_Poezd_Ochered c;
                    c.f_vid = r->f_vid;
                    c.f_kateg = r->f_kateg;
                    c.f_st_form = r->f_st_form;
                    c.f_st_nazn = r->f_st_nazn;
                    c.f_nomer = r->f_nomer;
                    c.f_osob = r->f_osob;
                    return c;
                }();
                // A full train list makes the queue wait, silently.
                const bool placed = TrainListHasRoom() &&
                                    Formir_sostav(f_kod_stanz, z.f_vid, z.f_kateg, z.f_st_form, z.f_st_nazn,
                                                  z.f_nomer, z.f_osob, FormationCall::Record,
                                                  std::move(r->f_hoz_rab), r)
                                        .train != nullptr;
                const int32_t at = index_of(r);
                if (at < 0) return;  // gone while a box was open
                if (placed) {
                    items.erase(items.begin() + at);
                    i = at - 1;  // the new head may be due in this second too
                    continue;
                }
                r->f_vrem_do = 8;
                r->f_sost_zaderj = 3;
                count_down = false;
                i = at;
            } else if (r->f_vrem_do <= 8) {
                // A trial formation in each of the last 8 minutes: a failure with 3 left sets the
                // train back to 8.
                const bool can = static_cast<bool>(Formir_sostav(f_kod_stanz, r->f_vid, r->f_kateg, r->f_st_form,
                                                                 r->f_st_nazn, r->f_nomer, r->f_osob,
                                                                 FormationCall::Check, nullptr, r));
                const int32_t at = index_of(r);
                if (at < 0) return;
                i = at;
                if (!can) {
                    r->f_vrem_do = 8;
                    r->f_sost_zaderj = 3;
                    count_down = false;
                }
            }
        } else {
            const TRec_Poezd_Ochered& prev = GetItem(i - 1);
            if (Placing(prev)) {
                if (r->f_vrem_do <= 8) {
                    r->f_vrem_do = 8;
                    r->f_sost_zaderj = 3;
                    count_down = false;
                }
            } else if (prev.f_sost_zaderj != 1 && int32_t{r->f_vrem_do} - prev.f_vrem_do <= 8) {
                r->f_vrem_do = static_cast<uint16_t>(prev.f_vrem_do + 8);
                r->f_sost_zaderj = 3;
                count_down = false;
            }
        }
        if (count_down) {
            bool wait = false;
            // The train stays at 25 and asks again each minute until the decision reaches Now.
            if (Var_Dannyh == 1 && f_kod_stanz == 54 && r->f_vrem_do == 25) {
                const uint8_t d = VichVozmOtprPoezda(kApproachOf54, 0, 1, r);
                const int32_t at = index_of(r);
                if (at < 0) return;
                i = at;
                wait = d < DepartureDecision::Now;
            }
            if (!wait) {
                --r->f_vrem_do;
                if (i == 0) {
                    r->f_sost_zaderj = 0;
                } else if (i >= 2 && r->f_sost_zaderj == 3) {
                    const TRec_Poezd_Ochered& prev = GetItem(i - 1);
                    if (prev.f_sost_zaderj != 1 && !Placing(prev) && int32_t{r->f_vrem_do} > prev.f_vrem_do + 8)
                        r->f_sost_zaderj = 0;
                }
            }
        }
        // Random delays of trains that come from outside.
        if (r->f_vrem_do > 8 && r->f_st_form != f_kod_stanz) {
            const bool pass = r->f_kateg == Kody_Kateg_Poezd::Pass;
            const int32_t k = KolPoezd(pass ? 1 : 0);
            const int32_t avg = pass ? Nastr.SpinEdit_Sr_Opozd_Pass : Nastr.SpinEdit_Sr_Opozd_Gruz;
            const int32_t max_h = pass ? Nastr.SpinEdit_Max_Opozd_Pass : Nastr.SpinEdit_Max_Opozd_Gruz;
            // The chance in one minute is avg / (1440 * k): avg 6 and k 4 give 6 in 5760.
            if (Rnd(1440 * k) < avg) {
                // Lateness already present uses up the cap: 2 hours less 30 minutes leaves 90, for
                // a delay of 10 to 75 minutes. One in five gets state 2, which blocks the
                // followers.
                r->f_vrem_zaderj = static_cast<uint16_t>(SluchZaderj(60 * max_h - VichOtklOtGrafika(*r)));
                r->f_sost_zaderj = Rnd(5) == 0 ? 2 : 1;
            }
        }
    }
}

void TRec_Poezd_Ochered::TextSostava(int32_t grammaticalCase, std::string& text) const {
    TextVidSostava(f_vid, f_kateg, f_tip_lok1, static_cast<uint8_t>(grammaticalCase), text);
}

}  // namespace dnc

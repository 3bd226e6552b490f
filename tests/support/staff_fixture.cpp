/*
 * Loads the built-in line into a reset model and turns each selector or radio box into a flat
 * record the tests can compare. A callback on the message channel classifies the box, stores it in
 * said and hands over the next scripted answer while the box is still open. SetUp has to come
 * first, because Train and Occupy write into the tables it loads. Routes goes the other way and
 * reads the station's slots back as text.
 */
#include "support/staff_fixture.h"

#include "app/model_reset.h"
#include "core/clock.h"
#include "core/layout.h"
#include "core/program.h"
#include "platform/system.h"
#include "support/generated_line.h"
#include "support/layout_fixture.h"
#include "traffic/traffic.h"
#include "core/zadan_dsp.h"

namespace dnc::test {

void StaffTest::SetUp() {
    ResetModel();
    ASSERT_TRUE(LoadText(ReadFile(LineDataFolder("builtin") / "Data.dat"), msgs));
    ASSERT_EQ(Zadan_DSP.Count(), 16);
    platform::setMessages(&msgs);
    platform::SeedRandom(1);
    Sek_Des = 0;
    // Every selector message is recorded flat (its line breaks as spaces) with its mode; the
    // answers are given as the channel's 1 (OK, Yes) or 0.
    msgs.whileOpen = [this] {
        const platform::Box& b = msgs.shown.back().box;
        // A box with another caption is neither recorded nor answered here, and the test's own
        // whileOpen does not run for it.
        if (b.caption != "Селектор" && b.caption != "Рация") return;
        Said s;
        s.text = b.text;
        for (char& c : s.text)
            if (c == '\n' || c == '\r') c = ' ';
        s.mode = b.buttons == platform::BoxButtons::Ok ? 0 : b.buttons == platform::BoxButtons::OkCancel ? 1 : 2;
        s.sound = b.icon == platform::BoxIcon::Error ? 2 : 1;
        said.push_back(s);
        // Leftover replies are dropped, so a question gets at most the one reply taken here. A
        // mode 0 message uses up no entry of answers.
        msgs.answers.clear();
        if (s.mode != 0 && !answers.empty()) {
            const bool yes = answers.front() == 1;
            answers.erase(answers.begin());
            msgs.answers.push_back(s.mode == 1 ? (yes ? platform::BoxResult::Ok : platform::BoxResult::Cancel)
                                               : (yes ? platform::BoxResult::Yes : platform::BoxResult::No));
        }
        // Runs last, so the test's callback already finds the message in said.
        if (whileOpen) whileOpen();
    };
}

void StaffTest::TearDown() {
    platform::setMessages(nullptr);
    ResetModel();
}

void StaffTest::Occupy(uint16_t section, uint8_t direction) {
    TRec_Sekziya& s = Sekziya.Rec(section);
    s.f_sost = SectionState::Occupied;
    s.f_napr_sost = direction;
}

// The reference points into the record held by Poezd and must not be used after that train is
// removed.
TRec_Poezd& StaffTest::Train(uint16_t section, uint8_t direction, uint16_t number, uint8_t kind) {
    TRec_Poezd& p = Poezd.Add();
    p.f_vid = kind;
    p.f_napr = direction;
    p.f_nomer = number;
    p.f_sek_gol = p.f_sek_hv = section;
    p.f_faza = 0;
    Occupy(section, direction);
    return p;
}

std::string StaffTest::Routes(uint8_t code) const {
    const TRec_Stanz* s = VichStanz(code);
    std::string r;
    // Two filled slots read "31-41 11-21" in slot order, not in order of time; none give an empty
    // string.
    for (const TRec_ZadMarshr* z : {s->f_zad_marsh1.get(), s->f_zad_marsh2.get()})
        if (z && z->f_sost != SlotState::Idle) {
            if (!r.empty()) r += " ";
            r += std::to_string(z->f_kl_nach) + "-" + std::to_string(z->f_kl_kon);
        }
    return r;
}

}  // namespace dnc::test

#include "support/staff_fixture.h"

#include "core/clock.h"
#include "core/layout.h"
#include "core/program.h"
#include "platform/system.h"
#include "support/generated_line.h"
#include "support/layout_fixture.h"
#include "traffic/departure.h"
#include "traffic/dispatch_checks.h"
#include "traffic/plan_form.h"
#include "traffic/reversing.h"
#include "traffic/selektor.h"
#include "traffic/task_engine.h"
#include "traffic/traffic.h"
#include "traffic/train_texts.h"
#include "traffic/zadan_dsp.h"

namespace dnc::test {

void StaffTest::SetUp() {
    SbrosCore();
    SbrosTraffic();
    ASSERT_TRUE(ZagruzitTekst(ProchitatFajl(PapkaLinii("builtin") / "Data.dat"), msgs));
    ASSERT_EQ(Zadan_DSP.Count(), 16);
    platform::setMessages(&msgs);
    platform::SeedRandom(1);
    Sek_Des = 0;
    Selector_Hook = [this](const std::string& text, uint8_t speaker, uint8_t mode, uint8_t sound) {
        said.push_back({text, speaker, mode, sound});
        if (whileOpen) whileOpen();
        if (mode == 0) return uint8_t{0};
        uint8_t a = 1;
        if (!answers.empty()) {
            a = answers.front();
            answers.erase(answers.begin());
        }
        return a;
    };
}

void StaffTest::TearDown() {
    Selector_Hook = nullptr;
    Departure_Hooks = {};
    Dispatch_Check_Hooks = {};
    Task_Engine_Hooks = {};
    Reversing_Hooks = {};
    VichVremStoyanki_Hook = nullptr;
    platform::setMessages(nullptr);
    SbrosTraffic();
    SbrosCore();
}

void StaffTest::Occupy(uint16_t section, uint8_t napr) {
    TRec_Sekziya& s = Sekziya.Rec(section);
    s.f_sost = 1;
    s.f_napr_sost = napr;
}

TRec_Poezd& StaffTest::Train(uint16_t section, uint8_t napr, uint16_t nomer, uint8_t vid) {
    TRec_Poezd& p = Poezd.Add();
    p.f_vid = vid;
    p.f_napr = napr;
    p.f_nomer = nomer;
    p.f_sek_gol = p.f_sek_hv = section;
    p.f_faza = 0;
    Occupy(section, napr);
    return p;
}

std::string StaffTest::Routes(uint8_t kod) const {
    const TRec_Stanz* s = VichStanz(kod);
    std::string r;
    for (const TRec_ZadMarshr* z : {s->f_zad_marsh1.get(), s->f_zad_marsh2.get()})
        if (z && z->f_sost != 0) {
            if (!r.empty()) r += " ";
            r += std::to_string(z->f_kl_nach) + "-" + std::to_string(z->f_kl_kon);
        }
    return r;
}

}  // namespace dnc::test

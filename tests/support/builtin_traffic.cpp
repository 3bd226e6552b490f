/*
 * Puts the model into a known traffic situation: the built-in line is read by the real layout
 * reader, then tests add trains, queue records and section states directly to the global lists.
 * SetUp first lets ModelTest reset the model and record the boxes, then Reload fills the lists;
 * helpers that take a section or a queue need that load done.
 */
#include "support/builtin_traffic.h"

#include "app/model_reset.h"
#include "core/layout.h"
#include "core/layout_reader.h"
#include "support/generated_line.h"

namespace dnc::test {

void BuiltinTrafficTest::SetUp() {
    ModelTest::SetUp();
    Reload();
}

void BuiltinTrafficTest::Reload() {
    ResetModel();
    const std::string text = ReadFile(LineDataFolder("builtin") / "Data.dat");
    ASSERT_TRUE(LoadLayout(text, false)) << shown();
    // Drops what the load itself showed, so a test sees just the boxes of its own actions.
    msgs.clear();
}

TRec_Poezd& BuiltinTrafficTest::Train(uint16_t s, uint8_t d, uint8_t kind, uint8_t st_form,
                                      uint8_t destination, uint16_t number) {
    TRec_Poezd& p = *Poezd.Dobav();
    p.f_vid = kind;
    p.f_napr = d;
    p.f_sek_gol = s;
    // Head and tail share one section, so the train starts no longer than that section and only s
    // needs occupying.
    p.f_sek_hv = s;
    p.f_st_form = st_form;
    p.f_st_nazn = destination;
    p.f_nomer = number;
    Occupy(s, d);
    return p;
}

void BuiltinTrafficTest::Lock(uint16_t s, uint8_t d) {
    TRec_Sekziya& x = Sekziya.Rec(s);
    x.f_sost = SectionState::Locked;
    x.f_napr_sost = d;
}

void BuiltinTrafficTest::Occupy(uint16_t s, uint8_t d) {
    TRec_Sekziya& x = Sekziya.Rec(s);
    x.f_sost = SectionState::Occupied;
    x.f_napr_sost = d;
}

TRec_Poezd_Ochered& BuiltinTrafficTest::Queued(size_t q, uint8_t kind, uint16_t timeBefore,
                                               uint16_t delay, uint8_t st_form, uint8_t destination,
                                               uint16_t number) {
    TRec_Poezd_Ochered& r = Ochered_Form.at(q).Add();
    r.f_vid = kind;
    r.f_vrem_do = timeBefore;
    r.f_vrem_zaderj = delay;
    r.f_st_form = st_form;
    r.f_st_nazn = destination;
    r.f_nomer = number;
    return r;
}

std::string BuiltinTrafficTest::shown() const {
    std::string s;
    for (const auto& m : msgs.shown) s += m.box.caption + ": " + m.box.text + "\n";
    return s;
}

}  // namespace dnc::test

/*
 * Puts trains on the built-in line by filling the record first and then walking back from the
 * head, section by section, until the length is used up. The sections passed on the way are
 * collected and then occupied, so record and track agree before the first tick. The test class
 * loads the line with the clock running and sets routes through the console keys, so a train
 * placed here moves under the ordinary tick.
 */
#include "support/train_fixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/model_reset.h"
#include "core/settings.h"
#include "core/lamps.h"
#include "core/layout.h"
#include "core/program.h"
#include "core/topology.h"
#include "support/route_fixture.h"
#include "traffic/nomer.h"
#include "traffic/speed_model.h"
#include "traffic/traffic.h"

namespace dnc::test {

std::string BuiltinText() {
    std::ifstream f(std::filesystem::path(DNC_SOURCE_DIR) / "data" / "builtin" / "Data.dat",
                    std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

TRec_Poezd& PlaceTrain(const TrainSpec& s) {
    TRec_Poezd& p = Poezd.Add();
    p.f_vid = s.kind;
    p.f_napr = s.direction;
    p.f_dlina = s.length;
    p.f_ves = s.weight;
    p.f_kol_pe = s.units;
    p.f_kateg = s.category;
    p.f_nomer = s.number;
    p.f_nomer_str = FormNomerStr(s.number, 0);
    p.f_tip_lok1 = s.loco_type;
    p.f_faza = 5;
    p.f_sek_gol = s.head;
    p.f_rasst_gol = s.to_end;
    p.f_koord = s.coordinate;
    p.f_skorost = s.speed;
    p.f_dop_skor = s.kind == 5 ? Speed_60 : s.kind == 6 ? Speed_80 : Speed_100;
    p.f_zapas_skor = 10;
    p.f_zapas_do_ogr = 20;
    UstDinamikuPoezda(p, 2);

    const uint8_t back = static_cast<uint8_t>(1 - s.direction);
    uint16_t section = s.head;
    // The part of the head's section behind the head. With a section of 12000 dm and to_end 1000
    // it is 11000, so a train of 8760 fits and its tail lies 9760 from the far end.
    int32_t on_head = static_cast<int32_t>(VichDlinSekz(section)) - s.to_end;
    EXPECT_GE(on_head, 0) << "head outside its section";
    std::vector<uint16_t> covered{section};
    if (s.length <= on_head) {
        p.f_sek_hv = section;
        p.f_rasst_hv = static_cast<uint16_t>(s.to_end + s.length);
    } else {
        // With 4000 dm on the head's section, a train of 8760 leaves 4760. A next section of 3000
        // leaves 1760, and if the one after is longer the tail lies there, 1760 from its far end.
        int32_t left = s.length - on_head;
        for (;;) {
            section = VichSledSekz(section, back);
            EXPECT_NE(section, 0) << "no room behind the head";
            // A failed expectation does not leave the function, so the walk has to stop itself at
            // the end of the line.
            if (section == 0) break;
            covered.push_back(section);
            if (left <= VichDlinSekz(section)) break;
            left -= VichDlinSekz(section);
        }
        p.f_sek_hv = section;
        p.f_rasst_hv = static_cast<uint16_t>(left);
    }
    // Occupied from the tail towards the head, the order in which the train would have entered
    // them.
    for (auto it = covered.rbegin(); it != covered.rend(); ++it)
        UstSekz(*it, SectionRequest::Occupy, s.direction, s.kind == 5 ? 1 : 0, 0);
    return p;
}

void BuiltinTrainTest::SetUp() {
    ResetTraffic();
    ASSERT_TRUE(LoadRoutes(msgs, BuiltinText())) << shown();
    // These tests place their own trains: the automatic freight streams stay off, so they neither
    // queue trains nor draw from the generator every second.
    Nastr.CheckBox_Avtom_Formir = false;
}

void BuiltinTrainTest::TearDown() {
    platform::setMessages(nullptr);
    ResetModel();
}

void BuiltinTrainTest::SetRoute(int station_index, int key_from, int key_to) {
    // Stations are keyed by index and route keys from 100 up: 21 and 41 become 121 and 141. The
    // 300 tick bodies are 30 model seconds.
    PressKeys({station_index, 100 + key_from, 100 + key_to});
    Ticks(300);
}

std::string BuiltinTrainTest::shown() const {
    std::string s;
    for (const auto& m : msgs.shown) s += m.box.caption + ": " + m.box.text + "\n";
    return s;
}

}  // namespace dnc::test

// Every train route of every station of the built-in line's main list is set and released by
// the trainee's keys: station key, start and end key, then the cancel of the mode without signal.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "app/model_reset.h"
#include "core/lamps.h"
#include "core/layout.h"
#include "core/program.h"
#include "core/routes.h"
#include "support/route_fixture.h"

namespace dnc {
namespace {

namespace fs = std::filesystem;

// Binary mode hands the loader the bytes exactly as stored. If the file can't be opened the result
// is an empty string; nothing is reported here.
std::string BuiltinText() {
    std::ifstream f(fs::path(DNC_SOURCE_DIR) / "data" / "builtin" / "Data.dat", std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// The sections a route locks: from the one after its start section up to its end section,
// with the position each switch must take.
struct Put {
    std::vector<uint16_t> sections;
    std::vector<std::pair<uint8_t, uint8_t>> switches;  // switch, position
};
// Walks the next-section links in the start key's direction, choosing the branch at a switch from
// the route's own list. An entry below 100 is that switch in position 0, and 100 more means
// position 1: 7 follows f_sl_sekz_pr, 107 puts switch 7 in position 1 and follows f_sl_sekz_nab.
Put RoutePath(const TRec_Marshr& m) {
    Put p;
    const uint8_t d = KeyDirection(m.f_kl_nach);
    uint16_t cur = m.f_sekz_nach;
    // The limit of ten steps ends the walk when the links never meet the end section. The test
    // notices this by comparing the last section with f_sekz_kon.
    for (int shag = 0; cur != m.f_sekz_kon && shag < 10; ++shag) {
        const SectionDirection& n = Sekziya.Rec(cur).f_po_napr[d];
        uint16_t sl = n.f_sl_sekz_pr;
        if (n.f_str != 0)
            for (uint8_t b : m.f_strelki)
                if (b % 100 == n.f_str) {
                    sl = b < 100 ? n.f_sl_sekz_pr : n.f_sl_sekz_nab;
                    p.switches.push_back({static_cast<uint8_t>(n.f_str), b < 100 ? 0 : 1});
                }
        cur = sl;
        p.sections.push_back(cur);
    }
    // The comparison by number keeps a switch that the walk has already recorded from being added
    // twice; zero entries name no switch.
    for (uint8_t b : m.f_strelki)  // trailing switches: their section is the one the walk enters
        if (b != 0 && std::none_of(p.switches.begin(), p.switches.end(),
                                   [&](auto& s) { return s.first == b % 100; }))
            p.switches.push_back({static_cast<uint8_t>(b % 100), b < 100 ? 0 : 1});
    return p;
}

// Holds keys and an index, not a pointer to the route, because the model is reset after the routes
// are collected and loaded anew for each test.
struct RouteCase {
    int ind;
    uint8_t startKey, endKey;
};

// Runs while gtest registers the tests, before any fixture exists, so it loads the line itself. A
// failed load gives an empty list, which the count of 56 below catches.
std::vector<RouteCase> AllRoutes() {
    platform::ScriptedMessages msgs;
    std::vector<RouteCase> v;
    if (!test::LoadRoutes(msgs, BuiltinText())) return v;
    for (int i = 1; i < Stanz.Count(); ++i)
        for (const TRec_Marshr& m : Stanz.Rec(i).f_marsh_p) v.push_back({i, m.f_kl_nach, m.f_kl_kon});
    // Cleared while msgs is still alive, so that no pointer to this local stays registered.
    platform::setMessages(nullptr);
    ResetModel();
    return v;
}

class BuiltinRoutes : public ::testing::TestWithParam<RouteCase> {
protected:
    platform::ScriptedMessages msgs;
    void SetUp() override { ASSERT_TRUE(test::LoadRoutes(msgs, BuiltinText())); }
    void TearDown() override {
        platform::setMessages(nullptr);
        ResetModel();
    }
};

TEST_P(BuiltinRoutes, SetAndRelease) {
    const RouteCase c = GetParam();
    TRec_Stanz& st = Stanz.Rec(c.ind);
    const TRec_Marshr* m = FindRouteByKeys(st, 0, c.startKey, c.endKey);
    ASSERT_NE(m, nullptr);
    const Put put = RoutePath(*m);
    ASSERT_FALSE(put.sections.empty());
    ASSERT_EQ(put.sections.back(), m->f_sekz_kon);
    const uint8_t d = KeyDirection(c.startKey);
    const uint16_t signalLamp = Sekziya.Rec(m->f_sekz_nach).f_po_napr[d].f_lamp_svet;
    ASSERT_NE(signalLamp, 0);

    // Route keys are pressed as 100 plus their number, while the station key is the plain station
    // index.
    test::PressKeys({c.ind, 100 + c.startKey, 100 + c.endKey});
    EXPECT_EQ(Tek_Stanz, c.ind);
    test::Ticks(300);  // a haul turn, the switches and the setting countdown
    for (auto [n, pol] : put.switches) EXPECT_EQ(Strelka.Rec(n).f_pol, pol) << "switch " << int(n);
    for (uint16_t s : put.sections) EXPECT_EQ(Sekziya.Rec(s).f_sost, 2) << "section " << s;
    EXPECT_EQ(Lamp.Rec(signalLamp).f_zvet, 3) << "signal " << signalLamp;
    EXPECT_EQ(SlotOfStartKey(st, c.startKey).f_sost, 0);

    // The same two keys after 237 cancel the route; without it they would ask for setting again.
    test::PressKeys({c.ind, 237, 100 + c.startKey, 100 + c.endKey});
    test::Ticks(300);
    EXPECT_EQ(Lamp.Rec(signalLamp).f_zvet, 0) << "signal " << signalLamp;
    for (uint16_t s : put.sections) {
        EXPECT_EQ(Sekziya.Rec(s).f_sost, 0) << "section " << s;
        EXPECT_EQ(Sekziya.Rec(s).f_zamk_ch + Sekziya.Rec(s).f_zamk_n, 0) << "section " << s;
    }
    EXPECT_EQ(SlotOfStartKey(st, c.startKey).f_sost, 0);
    // gtest evaluates the streamed text only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(msgs.shown.empty()) << msgs.shown.front().box.text;
}

INSTANTIATE_TEST_SUITE_P(EveryRoute, BuiltinRoutes, ::testing::ValuesIn(AllRoutes()),
                         [](const ::testing::TestParamInfo<RouteCase>& i) {
                             // Gives unique names: index 2 with keys 11 and 24 would become
                             // st51_11_24.
                             return "st" + std::to_string(53 - i.param.ind) + "_" +
                                    std::to_string(i.param.startKey) + "_" +
                                    std::to_string(i.param.endKey);
                         });

TEST(BuiltinRouteTable, EveryTrainworkedStationHasEightRoutes) {
    const std::vector<RouteCase> v = AllRoutes();
    // Only the total is checked: seven stations with eight routes each.
    EXPECT_EQ(v.size(), 56u);  // 51, 49, 47, 45, 44, 43, 42
}

}  // namespace
}  // namespace dnc

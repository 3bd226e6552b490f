// The diagram built for the demo line: every lamp placed with a shape, the plates' pixels, a
// plate number's width, the name check, and the main window's geometry for one and two monitors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "app/model_reset.h"
#include "console/diagram.h"
#include "console/form1.h"
#include "console/glyph_strip.h"
#include "core/palette.h"
#include "core/settings.h"
#include "core/data_file.h"
#include "core/lamps.h"
#include "core/layout.h"
#include "core/program.h"
#include "support/layout_fixture.h"

namespace dnc {
namespace {

namespace fs = std::filesystem;
const fs::path kDemo = fs::path(DNC_SOURCE_DIR) / "data" / "demo";

// Binary mode keeps the bytes and line ends as they are on disk. A file that cannot be opened
// gives an empty string here, with no error of its own.
std::string readFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

Screen TestScreen(std::vector<TMonitor> m) {
    Screen e;
    e.monitors = std::move(m);
    return e;
}

// Loads the demo data into the global tables and then routes messages to the same collector, so
// what the drawing reports can be read from msgs. Tests may change the tables or settings before
// they call build, which does the drawing. A failed load ends SetUp with a fatal failure, and the
// test body is then not run.
class DemoDiagram : public ::testing::Test {
protected:
    platform::ScriptedMessages msgs;
    platform::Bitmap kavoBitmap;
    void SetUp() override {
        ASSERT_TRUE(test::LoadText(readFile(kDemo / "Data.dat"), msgs));
        platform::setMessages(&msgs);
        kavoBitmap = platform::Bitmap::loadBmp((kDemo / "Kavo.bmp").string());
    }
    void TearDown() override {
        platform::setMessages(nullptr);
        ResetModel();
    }
    void build(int view = 1, bool all = false) {
        // The view and the haul mode reach the drawing through the global settings, not through
        // arguments, so they have to be set before the call.
        Nastr.SpinEdit_Vid = view;
        Nastr.CheckBox_Vse_Blok_Uch = all;
        ProrisMnemoshemi(TestScreen({{1920, 1080}}), kavoBitmap);
    }
    // Lamps that must have a place: plates, the lamp block, the hauls' sections and arrows and
    // the consent lamps beside them.
    // In block-section mode a haul too short for all its sections shows only its ends.
    std::set<uint32_t> NeededSections(bool allSections) const {
        // Works out from the data tables, independently of the drawing, which lamp numbers must
        // have been placed. It is a set because a lamp may be named by more than one table.
        std::set<uint32_t> n;
        for (int i = 1; i < Stanz.Count(); ++i) {
            const TRec_Stanz& s = Stanz.Rec(i);
            // Each station owns a block of 8 lamps and stations count from 1, so station 3 starts
            // at lamp 16.
            const uint32_t L = 8u * uint32_t(i - 1);
            for (uint32_t k = 0; k < 3; ++k) n.insert(L + k);
            // The division is whole: f_tip 0 would add lamps L + 3 to L + 6, and 2 would add L + 3
            // to L + 7, the last of the station's 8. A station with f_tip 1 needs only the first
            // three.
            if (s.f_tip != 1)
                for (uint32_t k = 0; k <= uint32_t(s.f_tip / 2 + 3); ++k) n.insert(L + 3 + k);
        }
        // The lamp block starts with its first lamp number and a count, followed by three numbers
        // for each lamp. For j = 2 the two numbers tested are at b + 8 and b + 9; a lamp with a
        // zero in either is not required to have a place.
        const size_t b = Nach_Data_Graph_Lamp;
        for (uint32_t j = 0; j < NumberAt(b + 1); ++j)
            if (NumberAt(b + 2 + 3 * j) && NumberAt(b + 3 + 3 * j)) n.insert(NumberAt(b) + j);
        // Haul records are 12 numbers long and the list ends with 65535 in the first number of a
        // record. Numbers 0 and 1 are the stations, 7 and 8 single lamps, 9 and 10 the first and
        // last section lamp, both included. Only records with 1 in number 6 are counted.
        for (size_t r = Nach_Data_Graph_Peregon; NumberAt(r) != 65535; r += 12) {
            if (NumberAt(r + 6) != 1) continue;
            const uint32_t l1 = NumberAt(r + 9), l2 = NumberAt(r + 10);
            for (uint32_t l = l1; l <= l2; ++l)
                if (allSections || l == l1 || l == l2) n.insert(l);
            if (NumberAt(r + 7)) n.insert(NumberAt(r + 7));
            if (NumberAt(r + 8)) n.insert(NumberAt(r + 8));
            // A station number of 0 means there is none, so it is tested before the station record
            // is read. The first consent lamp comes from the station in number 1 and the second
            // from the station in number 0.
            if (NumberAt(r + 1) && Stanz.Rec(NumberAt(r + 1)).f_lamp_sogl1) n.insert(Stanz.Rec(NumberAt(r + 1)).f_lamp_sogl1);
            if (NumberAt(r) && Stanz.Rec(NumberAt(r)).f_lamp_sogl2) n.insert(Stanz.Rec(NumberAt(r)).f_lamp_sogl2);
        }
        return n;
    }
};

TEST_F(DemoDiagram, EveryLampHasAPlaceAndAShapeInBothViews) {
    for (int view : {1, 2})
        for (bool all : {false, true}) {
            // Clears places left by the previous pass; otherwise a lamp the current build skipped
            // would still show its old coordinates and pass.
            for (int i = 0; i < Lamp.Count(); ++i) {
                Lamp.Rec(i).f_x = Lamp.Rec(i).f_y = Lamp.Rec(i).f_forma = 0;
            }
            build(view, all);
            EXPECT_TRUE(msgs.shown.empty());
            // The argument is the reverse of the setting: with the box off every section must be
            // drawn, with it on only the ends of a haul are sure to be.
            const std::set<uint32_t> n = NeededSections(!all);
            // Guards against an almost empty set, with which the loop below would pass while
            // checking next to nothing.
            EXPECT_GT(n.size(), 150u);
            for (uint32_t l : n) {
                const TRec_Lamp& r = Lamp.Rec(long(l));
                EXPECT_NE(r.f_forma, 0) << "view " << view << " lamp " << l;
                EXPECT_GT(r.f_x, 0) << "view " << view << " lamp " << l;
                EXPECT_GT(r.f_y, 0) << "view " << view << " lamp " << l;
                EXPECT_LT(r.f_x, Image_mnem.width()) << l;
                EXPECT_LT(r.f_y, Image_mnem.height()) << l;
                // The lamp's box holds lamp grey: it is painted where it stands.
                const int f = r.f_forma;
                // Decodes the shape code into a box. Up to 45 it is a bar f wide and 3 high, up to
                // 99 a field f wide and 9 high, up to 200 a post 5 wide and f - 100 high, and
                // above that 3 wide and f - 200 high. So 11 is 11 x 3, 47 is 47 x 9, 112 is 5 x 12
                // and 215 is 3 x 15.
                const int bw = f <= 99 ? f : f <= 200 ? 5 : 3;
                const int bh = f <= 45 ? 3 : f <= 99 ? 9 : f <= 200 ? f - 100 : f - 200;
                int grey = 0;
                for (int y = r.f_y; y < r.f_y + bh; ++y)
                    for (int x = r.f_x; x < r.f_x + bw; ++x) grey += Image_mnem.index(x, y) == Slot_Grey;
                EXPECT_GT(grey, 0) << "view " << view << " lamp " << l;
            }
        }
}

// The image size follows from the view alone here, as the monitor is the same in both builds. The
// canvas pointer must refer to the image just built, since later painting goes through it.
TEST_F(DemoDiagram, SizeFromTheViewAndTheClockPlace) {
    build(1);
    EXPECT_EQ(Image_mnem.width(), 1280);
    EXPECT_EQ(Image_mnem.height(), 320);
    EXPECT_EQ(ClockLeft, 1196);
    EXPECT_EQ(ClockTop, 6);
    EXPECT_EQ(Canvas_mnem, &Image_mnem);
    build(2);
    EXPECT_EQ(Image_mnem.width(), 1024);
    EXPECT_EQ(Image_mnem.height(), 599);
    EXPECT_EQ(Image_mnem.index(2, 2), Slot_Background);
}

// The one-piece plate of "ЗАРЕЧНАЯ": name field lamp 47 wide at X0 - 23, the indicators beside
// it, the name's letters black inside a grey field.
TEST_F(DemoDiagram, PlatePixelsByPaletteIndex) {
    build(1);
    // The places of a station are kept per view and counted from 0, so view 1 is entry 0.
    const StationView& v = Stanz.Rec(1).f_vidy[0];
    // Y is the top row of the plate. The same formula gives the plate's top in the other tests of
    // this fixture.
    const int X0 = v.f_x, Y = v.f_y - v.f_vysota - 88;
    const TRec_Lamp& firstLamp = Lamp.Rec(0);
    // 47 columns from X0 - 23 to X0 + 23 put the station's point in the middle column.
    EXPECT_EQ(firstLamp.f_x, X0 - 23);
    EXPECT_EQ(firstLamp.f_y, Y);
    EXPECT_EQ(firstLamp.f_forma, 47);
    EXPECT_EQ(Lamp.Rec(1).f_x, X0 - 42);
    EXPECT_EQ(Lamp.Rec(1).f_y, Y + 3);
    EXPECT_EQ(Lamp.Rec(2).f_x, X0 + 32);
    int black = 0, grey = 0;
    for (int y = Y; y < Y + 9; ++y)
        for (int x = X0 - 23; x < X0 + 24; ++x) {
            int p = Image_mnem.index(x, y);
            EXPECT_TRUE(p == Slot_Black || p == Slot_Grey) << x << "," << y;
            black += p == Slot_Black;
            grey += p == Slot_Grey;
        }
    // The field has 47 x 9 = 423 pixels, all shown above to be black or grey. Enough black proves
    // that letters were drawn, and more grey than black that they did not swamp the field.
    EXPECT_GT(black, 60);
    EXPECT_GT(grey, black);
    // Background around the plate, the rounded ends in grey and its shades.
    EXPECT_EQ(Image_mnem.index(X0 - 43, Y + 4), Slot_Background);
    EXPECT_EQ(Image_mnem.index(X0 - 24, Y + 4), Slot_Grey);
    EXPECT_EQ(Image_mnem.index(X0 - 26, Y + 4), Slot_GreyShade);
    // Lit yellow, the letters stay black.
    UstZvetLamp(0, 2);
    // Colouring a lamp must change its grey pixels and leave the black ones, so no grey may remain
    // in the field.
    for (int y = Y; y < Y + 9; ++y)
        for (int x = X0 - 23; x < X0 + 24; ++x) {
            int p = Image_mnem.index(x, y);
            EXPECT_TRUE(p == Slot_Black || p == Slot_Yellow) << x << "," << y;
        }
}

// "НОВАЯ ЛАДОГА" is wider than the field: the plate is made of two halves and the field is as
// wide as the name.
TEST_F(DemoDiagram, LongNameGivesTheTwoPiecePlate) {
    build(1);
    // Called for its return value, the width of the name in pixels, which starts with a lead of 1.
    const int Wn = ProrisNazvLP("НОВАЯ ЛАДОГА", 0, 0, 0, 0, true);
    // The sum is 61: the lead, 3 for the blank, 7 for Д and 5 for each of the other ten letters.
    EXPECT_EQ(Wn, 1 + 5 + 5 + 5 + 5 + 5 + 3 + 5 + 5 + 7 + 5 + 5 + 5);  // Д is 7 wide
    const StationView& v = Stanz.Rec(3).f_vidy[0];
    const TRec_Lamp& firstLamp = Lamp.Rec(16);
    EXPECT_EQ(firstLamp.f_forma, Wn);
    // With a width of 61 the field starts 30 left of the station's point and the right indicator
    // stands 31 + 8 = 39 to its right. For the 47 field the same rule gives 24 + 8 = 32, as in the
    // one-piece plate.
    EXPECT_EQ(firstLamp.f_x, v.f_x - Wn / 2);
    EXPECT_EQ(Lamp.Rec(18).f_x, v.f_x + (Wn + 1) / 2 + 8);
    const int Y = v.f_y - v.f_vysota - 88;
    // The top row is followed across the whole width, so a background gap where the two halves
    // meet would fail.
    for (int x = firstLamp.f_x; x < firstLamp.f_x + Wn; ++x) {
        int p = Image_mnem.index(x, Y);
        EXPECT_TRUE(p == Slot_Grey || p == Slot_Black) << x;
    }
}

TEST_F(DemoDiagram, PlateNumberWidth) {
    // Set after loading and before the build, because the number is drawn from the station record
    // during the build.
    Stanz.Rec(2).f_nomer = 101;
    build(1);
    const StationView& v = Stanz.Rec(2).f_vidy[0];
    const int X0 = v.f_x, Y = v.f_y - v.f_vysota - 88;
    // Start values outside the image: the first black pixel replaces both. If none is found the
    // width comes out negative and the check fails.
    int leftmost = 99999, rightmost = -1;
    for (int y = Y - 10; y <= Y - 5; ++y)
        for (int x = X0 - 30; x <= X0 + 30; ++x)
            if (Image_mnem.index(x, y) == Slot_Black) {
                leftmost = std::min(leftmost, x);
                rightmost = std::max(rightmost, x);
            }
    // Three digits take 10 columns, X0 - 5 to X0 + 4. The rows just above and below the digits, Y
    // - 11 and Y - 4, must be background, which fixes the height at 6 rows.
    EXPECT_EQ(rightmost - leftmost + 1, 10);
    EXPECT_EQ(leftmost, X0 - 5);
    for (int x = X0 - 30; x <= X0 + 30; ++x) {
        EXPECT_EQ(Image_mnem.index(x, Y - 11), Slot_Background);
        EXPECT_EQ(Image_mnem.index(x, Y - 4), Slot_Background);
    }
}

TEST_F(DemoDiagram, BadNameLetterIsReportedOnce) {
    // The reported name is in capitals except for the bad letter, which has no counterpart in the
    // set and is shown as typed. The plate is still drawn, with the field at the 47 used for short
    // names.
    Mas_Strok[0] = "Зaречная";  // a Latin "a"
    build(1);
    ASSERT_EQ(msgs.shown.size(), 1u);
    EXPECT_EQ(msgs.last().box.caption, "Ошибка!");
    EXPECT_EQ(msgs.last().box.text,
              "Ошибка в data.dat, блок DataS_RP_Name_Mnem\r\rнедопустимый символ в названии ЛП (Зa"
              "РЕЧНАЯ)");
    EXPECT_EQ(msgs.last().box.icon, platform::BoxIcon::Error);
    EXPECT_EQ(msgs.last().box.modality, platform::BoxModality::System);
    EXPECT_EQ(Osh_Dannyh, 1);
    // Laid out for the width up to the bad letter: "З" and the one-pixel lead.
    EXPECT_EQ(Lamp.Rec(0).f_forma, 47);
}

TEST_F(DemoDiagram, NameCharacters) {
    build(1);
    // An empty name has only the lead of 1. Small and capital letters measure the same.
    EXPECT_EQ(ProrisNazvLP("", 0, 0, 0, 0, true), 1);
    EXPECT_EQ(ProrisNazvLP("каменск", 0, 0, 0, 0, true), ProrisNazvLP("КАМЕНСК", 0, 0, 0, 0, true));
    // 29 in all: the lead, then 8 for U, 5 for the hyphen, 5 for I, 2 for the point, 3 for the
    // blank and 5 for the digit.
    EXPECT_EQ(ProrisNazvLP("U-I. 0", 0, 0, 0, 0, true), 1 + 8 + 5 + 5 + 2 + 3 + 5);
    EXPECT_TRUE(msgs.shown.empty());
    // Measuring stops at the first letter that is not accepted and reports it. Ё comes first, so
    // just the lead is left; in the next name two letters of 5 are counted before the Latin x,
    // giving 1 + 5 + 5 = 11.
    EXPECT_EQ(ProrisNazvLP("ЁЛКИ", 0, 0, 0, 0, true), 1);
    EXPECT_EQ(ProrisNazvLP("АБx", 0, 0, 0, 0, true), 11);
    EXPECT_EQ(msgs.shown.size(), 2u);
}

TEST_F(DemoDiagram, SeparatorLineInTheSecondView) {
    build(2);
    const StationView& v = Stanz.Rec(3).f_vidy[1];
    ASSERT_EQ(v.f_razdel, 1);
    // The line runs 17 rows above the top of the plate. Columns 0 and 1023 are the edges of the
    // 1024 wide image, so it must cross all of it.
    const int y = v.f_y - v.f_vysota - 88 - 17;
    for (int x : {0, 500, 1023}) EXPECT_EQ(Image_mnem.index(x, y), Slot_Grey) << x;
    EXPECT_EQ(Image_mnem.index(500, y - 1), Slot_Background);
}

// ---- The built-in line ----

class BuiltinDiagram : public ::testing::Test {
protected:
    platform::ScriptedMessages msgs;
    platform::Bitmap kavoBitmap;
    void SetUp() override {
        const fs::path d = fs::path(DNC_SOURCE_DIR) / "data" / "builtin";
        ASSERT_TRUE(test::LoadText(readFile(d / "Data.dat"), msgs));
        platform::setMessages(&msgs);
        kavoBitmap = platform::Bitmap::loadBmp((d / "Kavo.bmp").string());
    }
    void TearDown() override {
        platform::setMessages(nullptr);
        ResetModel();
    }
    void build(int view, bool all) {
        // Every lamp is cleared first, so a shape found after the build was set by that build.
        for (int i = 0; i < Lamp.Count(); ++i) Lamp.Rec(i).f_x = Lamp.Rec(i).f_y = Lamp.Rec(i).f_forma = 0;
        Nastr.SpinEdit_Vid = view;
        Nastr.CheckBox_Vse_Blok_Uch = all;
        ProrisMnemoshemi(TestScreen({{1920, 1080}}), kavoBitmap);
    }
};

// Both views in both haul modes: no haul marked as misfit, no message, every plate name
// fits its field's shape code, every lamp of the lamp block and both end lamps of every haul
// have a place.
TEST_F(BuiltinDiagram, EveryViewBuildsWithoutMarksOrMessages) {
    for (int view : {1, 2})
        for (bool all : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "view " << view << (all ? " block" : " normal"));
            build(view, all);
            EXPECT_TRUE(msgs.shown.empty());
            EXPECT_EQ(Osh_Dannyh, 0);
            // Counts red and yellow pixels, which a mark on the diagram would leave. No lamp has
            // been lit after the build, so the count has to be 0.
            int labels = 0;
            for (int y = 0; y < Image_mnem.height(); ++y)
                for (int x = 0; x < Image_mnem.width(); ++x) {
                    const uint32_t c = Image_mnem.index(x, y);
                    labels += c == Slot_Red || c == Slot_Yellow;
                }
            EXPECT_EQ(labels, 0);
            for (int i = 1; i < Stanz.Count(); ++i) {
                const TRec_Lamp& firstLamp = Lamp.Rec(8 * (i - 1));
                // The code doubles as the plate's width, so it must stay within 47 to 99; a larger
                // one would be read as a 5 wide post.
                EXPECT_GE(firstLamp.f_forma, 47) << i;
                EXPECT_LE(firstLamp.f_forma, 99) << i;
            }
            const size_t b = Nach_Data_Graph_Lamp;
            for (uint32_t j = 0; j < NumberAt(b + 1); ++j)
                if (NumberAt(b + 2 + 3 * j) && NumberAt(b + 3 + 3 * j)) {
                    EXPECT_NE(Lamp.Rec(long(NumberAt(b) + j)).f_forma, 0) << NumberAt(b) + j;
                }
            for (size_t r = Nach_Data_Graph_Peregon; NumberAt(r) != 65535; r += 12) {
                // Hauls without a station at either end are passed over as well. Only numbers 7 to
                // 10 are checked, the two single lamps and the two end sections, because the
                // sections between may be left out in block mode.
                if (NumberAt(r + 6) != 1 || (NumberAt(r) == 0 && NumberAt(r + 1) == 0)) continue;
                for (size_t k : {size_t(7), size_t(8), size_t(9), size_t(10)})
                    if (NumberAt(r + k)) {
                        EXPECT_NE(Lamp.Rec(long(NumberAt(r + k))).f_forma, 0) << NumberAt(r + k);
                    }
            }
        }
}

// The branch popups of the built-in line: the lower-left 71 x 71 pixels of station 7's box and
// the strip above station 12's view point, not taken by a box of a lower station.
TEST_F(BuiltinDiagram, PopupZonesAreReachable) {
    for (int view : {1, 2}) {
        SCOPED_TRACE(view);
        build(view, false);
        {
            const TRec_Stanz& s = Stanz.Rec(7);
            const StationView& v = s.f_vidy[size_t(view - 1)];
            // The station's box is stored for its base point; adding the difference between the
            // view's point and the base point moves it to where the station stands in this view.
            const int left = s.f_fragm_x1 + v.f_x - s.f_baza_x;
            const int bottom = s.f_fragm_y2 + v.f_y - s.f_baza_y + 10;
            // Offsets 0, 35 and 70 reach the corners, the edge middles and the centre of a 71 x 71
            // square, 70 being its last pixel.
            for (int dx : {0, 35, 70})
                for (int dy : {0, 35, 70}) {
                    const DiagramClick k = ClassifyClick(DiagramButton::Right, left + dx, bottom - dy, view);
                    EXPECT_EQ(k.d, ClickAction::Popup_IYa_Pokach) << dx << " " << dy;
                }
        }
        {
            const TRec_Stanz& s = Stanz.Rec(12);
            const StationView& v = s.f_vidy[size_t(view - 1)];
            const int left = s.f_fragm_x1 + v.f_x - s.f_baza_x;
            for (int dx : {0, 30, 60})
                for (int y : {v.f_y - 70, v.f_y - 45, v.f_y - 20}) {
                    // Probes a strip 61 columns wide, from 70 to 20 rows above the station's
                    // point. A box of another station that took any of these points would change
                    // the action returned.
                    const DiagramClick k = ClassifyClick(DiagramButton::Right, left + dx, y, view);
                    EXPECT_EQ(k.d, ClickAction::Popup_Rechport) << dx << " " << y;
                }
        }
    }
}

// The branch miniatures: hauls 12, 13 are drawn inside station 7 (46) and 14, 15 inside
// station 12 (41) with their end lamps; the lamps of 54 lie in 7's popup zone, those of 53 in
// its box, those of 85 and 86 in 12's zone, whole bars included.
TEST_F(BuiltinDiagram, BranchMiniaturesInTheirPopupZones) {
    struct Haul { uint32_t a; uint32_t lamp1, lamp2; };
    const Haul hauls[4] = {{7, 448, 473}, {7, 484, 506}, {12, 522, 528}, {12, 537, 537}};
    struct Branch { int station; uint32_t ot, po; bool v_zone; };
    const Branch branches[4] = {{7, 511, 521, true}, {7, 478, 483, false}, {12, 533, 536, true}, {12, 542, 546, true}};
    for (int view : {1, 2})
        for (bool all : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "view " << view << (all ? " block" : " normal"));
            build(view, all);
            // Haul 12 is the twelfth record, so 11 records of 12 numbers are skipped; the loop
            // then steps through hauls 12 to 15 in the order of the table.
            size_t r = Nach_Data_Graph_Peregon + 11 * 12;
            for (const Haul& h : hauls) {
                // Both station numbers of such a haul are the same, as it is drawn inside one
                // station.
                EXPECT_EQ(NumberAt(r), h.a);
                EXPECT_EQ(NumberAt(r + 1), h.a);
                EXPECT_EQ(NumberAt(r + 9), h.lamp1);
                EXPECT_EQ(NumberAt(r + 10), h.lamp2);
                for (uint32_t l : {h.lamp1, h.lamp2, uint32_t(NumberAt(r + 7)), uint32_t(NumberAt(r + 8))})
                    EXPECT_EQ(Lamp.Rec(long(l)).f_forma, 11) << l;
                r += 12;
            }
            for (const Branch& b : branches) {
                const TRec_Stanz& s = Stanz.Rec(b.station);
                const StationView& v = s.f_vidy[size_t(view - 1)];
                const int left = s.f_fragm_x1 + v.f_x - s.f_baza_x;
                const int bottom = s.f_fragm_y2 + v.f_y - s.f_baza_y + 10;
                for (uint32_t l = b.ot; l <= b.po; ++l) {
                    const TRec_Lamp& m = Lamp.Rec(long(l));
                    ASSERT_NE(m.f_forma, 0) << l;
                    // The code is the bar's width and such bars are 3 high, hence the - 1 and + 2
                    // for the last pixel: a bar at x 100 with code 11 ends at x 110.
                    const int x1 = m.f_x, x2 = m.f_x + m.f_forma - 1, y1 = m.f_y, y2 = m.f_y + 2;
                    // Opposite corners are tested, so a bar that only starts in the station's box
                    // fails.
                    EXPECT_EQ(StationAtPoint(x1, y1, view), b.station) << l;
                    EXPECT_EQ(StationAtPoint(x2, y2, view), b.station) << l;
                    if (!b.v_zone) continue;
                    if (b.station == 7) {
                        // The limits are the far edges of the popup zone: 70 columns right of the
                        // box's left side and 70 rows above its bottom.
                        EXPECT_LE(x2, left + 70) << l;
                        EXPECT_GE(y1, bottom - 70) << l;
                    } else {
                        EXPECT_LE(x2, left + 60) << l;
                        EXPECT_GE(y1, int(v.f_y) - 70) << l;
                        EXPECT_LE(y2, int(v.f_y) - 20) << l;
                    }
                }
            }
        }
}

// ---- Window geometry ----

struct GeomCase {
    const char* name;
    std::vector<TMonitor> m;
    bool noCaption, keepShown;
    uint8_t mon;
    bool frame, horizontal, vertical;
    int left, top, wantWidth, wantHeight;
    bool filler, menu;
};

class WindowGeometry : public ::testing::TestWithParam<GeomCase> {};

TEST_P(WindowGeometry, ForTheMonitorsPresent) {
    const GeomCase c = GetParam();
    Screen e = TestScreen(c.m);
    // With these sizes a bordered 1280 x 320 diagram needs 1280 + 2 x 4 = 1288 by 320 + 2 x 4 + 23
    // = 351, and 20 more in height when the menu is kept shown.
    e.frame = 4;
    e.caption = 23;
    e.menuHeight = 20;
    const DiagramWindowGeometry g = ComputeWindowGeometry(1280, 320, e, c.noCaption, c.keepShown);
    EXPECT_EQ(g.monitorIndex, c.mon) << c.name;
    EXPECT_EQ(g.frame, c.frame) << c.name;
    EXPECT_EQ(g.scrollHorizontal, c.horizontal) << c.name;
    EXPECT_EQ(g.scrollVertical, c.vertical) << c.name;
    EXPECT_EQ(g.left, c.left) << c.name;
    EXPECT_EQ(g.top, c.top) << c.name;
    EXPECT_EQ(g.width, c.wantWidth) << c.name;
    EXPECT_EQ(g.height, c.wantHeight) << c.name;
    EXPECT_EQ(g.filler, c.filler) << c.name;
    EXPECT_EQ(g.menuAlwaysShown, c.menu) << c.name;
}

// Centring uses the diagram's width without the frame: (1920 - 1280) / 2 = 320, also for the 1288
// wide window. On the second monitor 1920 is added, and the top is 1080 - 320 = 760, or 1080 - 351
// + 4 = 733 with a frame. In these cases the menu is kept shown only in a bordered window, even
// when asked for.
INSTANTIATE_TEST_SUITE_P(
    Cases, WindowGeometry,
    ::testing::Values(
        GeomCase{"exact monitor: borderless at the corner", {{1280, 321}}, false, true, 0, false, false, false, 0, 0, 1280, 320, false, false},
        GeomCase{"narrow and low monitor scrolls", {{1024, 300}}, false, false, 0, true, true, true, 0, 0, 1024, 300, false, false},
        GeomCase{"wider monitor centres, menu grows the window", {{1920, 1080}}, false, true, 0, true, false, false, 320, 0, 1288, 320 + 31 + 20, false, true},
        GeomCase{"bordered at exact width moves left by the frame", {{1280, 1024}}, false, false, 0, true, false, false, -4, 0, 1288, 351, false, false},
        GeomCase{"no caption asked for", {{1920, 1080}}, true, true, 0, false, false, false, 320, 0, 1280, 320, false, false},
        GeomCase{"two 1920 x 1080 monitors: second one, flush with its bottom", {{1920, 1080}, {1920, 1080}}, true, false, 1, false, false, false, 1920 + 320, 760, 1280, 320, true, false},
        GeomCase{"two monitors bordered: frame below the edge", {{1920, 1080}, {1920, 1080}}, false, false, 1, true, false, false, 1920 + 320, 1080 - 351 + 4, 1288, 351, true, false},
        GeomCase{"another pair keeps monitor 0", {{1920, 1080}, {1280, 1024}}, true, false, 0, false, false, false, 320, 0, 1280, 320, false, false}));

// The window takes the lower 700 rows of the second monitor, so the filler gets the 1080 - 700 =
// 380 rows above it and ends where the window begins.
TEST(WindowGeometryFiller, FillsTheSecondMonitorAboveTheWindow) {
    Screen e = TestScreen({{1920, 1080}, {1920, 1080}});
    const DiagramWindowGeometry g = ComputeWindowGeometry(1920, 700, e, true, false);
    EXPECT_TRUE(g.filler);
    EXPECT_EQ(g.fillerLeft, 1920);
    EXPECT_EQ(g.fillerTop, 0);
    EXPECT_EQ(g.fillerWidth, 1920);
    EXPECT_EQ(g.fillerHeight, 380);
    EXPECT_EQ(g.top, 380);
}

TEST(PauseLabelAndSpacer, Placement) {
    // 6 + 25 with a gap of 4 gives 35. The label is centred below: 1196 + (74 - 40) / 2 = 1213.
    EXPECT_EQ(PauseLabelTop(6, 25), 35);
    EXPECT_EQ(PauseLabelLeft(1196, 74, 40), 1213);
    EXPECT_EQ(PauseLabelLeft(100, 74, 5), 134);  // 34.5 rounds to the even 34
    // The free width divided by the width of a blank: (1280 - 400) / 4 = 220. When the text is
    // wider than the window the result is 0, not negative.
    EXPECT_EQ(SeparatorSpaceCount(1280, 400, 4), 220);
    EXPECT_EQ(SeparatorSpaceCount(300, 400, 4), 0);
    EXPECT_EQ(SeparatorSpaceCount(300, 100, 0), 3);  // a font without a space width
}

// Only the second view of variants 1 and 2 moves the spare labels.
TEST(SpareLabels, PlaceByVariantAndView) {
    const struct {
        int32_t var, view, left, top1, top2;
    } cases[] = {
        {0, 1, LabelsLeft, 192, 206}, {0, 2, LabelsLeft, 192, 206},
        {1, 1, LabelsLeft, 192, 206}, {1, 2, LabelsLeft, 162, 176},
        {1, 3, LabelsLeft, 192, 206}, {2, 1, LabelsLeft, 192, 206},
        {2, 2, 158, 192, 206},
    };
    // In view 2, variant 1 raises both labels by 30, from 192 and 206 to 162 and 176, and variant
    // 2 changes only the left edge.
    for (const auto& c : cases) {
        const LabelPlacement m = LabelPlace(c.var, c.view);
        EXPECT_EQ(m.left, c.left) << c.var << "/" << c.view;
        EXPECT_EQ(m.top1, c.top1) << c.var << "/" << c.view;
        EXPECT_EQ(m.top2, c.top2) << c.var << "/" << c.view;
    }
}

TEST(MenuOfTheBuild, VariantTwoAndBorderless) {
    // Variant 2 gets its own captions for three items, yet they stay unavailable. Both flags are
    // false here and true in the later calls.
    MenuLayout m = ComputeMenu(2, false, false);
    EXPECT_FALSE(m.N_GID_dop.visible);
    EXPECT_EQ(m.Menu_I1.caption, "по Почекуйке...");
    EXPECT_EQ(m.Menu_I2.caption, "по Сургуту...");
    EXPECT_EQ(m.Menu_I3.caption, "по Куть-Яху...");
    EXPECT_FALSE(m.Menu_I1.available);
    EXPECT_FALSE(m.N_Sostav_Rechport.visible);
    EXPECT_FALSE(m.N38.visible);
    EXPECT_TRUE(m.N_Minimize.visible);
    EXPECT_TRUE(m.N_Close.visible);
    m = ComputeMenu(0, true, true);
    EXPECT_TRUE(m.N_GID_dop.visible);
    // The orders name the built-in line: a line of another variant keeps only the maintenance train.
    for (const MenuItemLayout* p : {&m.Menu_I1, &m.Menu_I2, &m.Menu_I3, &m.N_Sostav_Rechport}) {
        EXPECT_TRUE(p->visible);
        EXPECT_FALSE(p->available);
    }
    EXPECT_TRUE(m.N_Form_hoz_poezd.available);
    // Variant 1 is the one where the orders can be used, so these items must be visible and
    // available together.
    m = ComputeMenu(1, true, true);
    for (const MenuItemLayout* p : {&m.Menu_I1, &m.Menu_I2, &m.Menu_I3, &m.N_Sostav_Rechport, &m.N38})
        EXPECT_TRUE(p->visible && p->available);
    EXPECT_FALSE(m.N_Pustoi.visible);
    EXPECT_FALSE(m.N_Close.visible);
}

}  // namespace
}  // namespace dnc

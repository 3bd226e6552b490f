// The sheet layout, the empty sheet with its planned threads, the pencil layer's clearing and
// snap, and the hint text, on the two generated lines.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <utility>

#include "app/model_reset.h"
#include "app/state_file.h"
#include "core/settings.h"
#include "core/clock.h"
#include "core/data_file.h"
#include "core/layout.h"
#include "core/program.h"
#include "app/startup.h"
#include "core/text.h"
#include "graphs/gdp.h"
#include "graphs/gid.h"
#include "graphs/speed.h"
#include "platform/files.h"
#include "support/generated_line.h"
#include "support/temp_dir.h"
#include "core/poezd.h"
#include "traffic/traffic.h"

namespace dnc {
namespace {

using platform::Bitmap;

class GraphLine : public test::GeneratedLineTest {
protected:
    void TearDown() override {
        platform::setMessages(nullptr);
        ResetTraffic();
        test::GeneratedLineTest::TearDown();
    }
    void load(const char* line) {
        LoadLine(line);
        platform::setMessages(&msgs);
        Masshtab_Per = Mas_Chisel[5];
    }
    // The red pixels of a picture.
    static std::set<std::pair<int, int>> red(const Bitmap& b) {
        std::set<std::pair<int, int>> s;
        const uint32_t r = b.valueOf(kGraphRed);
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x)
                if (b.value(x, y) == r) s.insert({x, y});
        return s;
    }
    test::TempDir dir;
};

TEST_F(GraphLine, SheetHeightsOfBothLines) {
    struct Case {
        const char* line;
        int main, second, normative;
    };
    for (const Case& c : {Case{"builtin", 1485, 917, 957}, Case{"demo", 335, 183, 225}}) {
        load(c.line);
        EXPECT_EQ(Form_GID.Vich_Visoti(0, 0), c.main) << c.line;
        EXPECT_EQ(Form_GID_dop.Vich_Visoti(0, 0), c.second) << c.line;
        EXPECT_EQ(Form_GID.Vich_Visoti(0, 4), c.normative) << c.line;
        ResetModel();
    }
}

TEST_F(GraphLine, RowsAndStationLinesOfTheBuiltinLine) {
    load("builtin");
    const TRec_Stanz& first = *Stanz.GetItem(1);
    EXPECT_EQ(Form_GID.Vich_Visoti(first.f_kod, 2), 80);  // the first top line
    EXPECT_EQ(Form_GID.Vich_Visoti(first.f_kod, 5), 80);
    EXPECT_EQ(Form_GID.Vich_Visoti(first.f_kod, 6), 1);
    EXPECT_EQ(Form_GID.Vich_Visoti(200, 6), 0);
    EXPECT_EQ(Form_GID.Vich_Visoti(200, 2), 0);
    EXPECT_EQ(Form_GID.Vich_Visoti(200, 5), Form_GID.Vich_Visoti(0, 4));  // not found: the height
    // The first receiving track's row ends 11 below the top; the bottom is the last row's line.
    int rows = 0;
    uint16_t firstSection = 0;
    for (const TRec_Data_Put& p : first.f_puti)
        if (p.f_vid != 6) {
            if (!rows) firstSection = p.f_sekz;
            ++rows;
        }
    EXPECT_EQ(Form_GID.Vich_Visoti(firstSection, 1), 91);
    EXPECT_EQ(Form_GID.Vich_Visoti(first.f_kod, 3), 80 + 11 * rows);
    // The next station's top lies a gap below this one's bottom.
    const TRec_Stanz& second = *Stanz.GetItem(2);
    EXPECT_EQ(Form_GID.Vich_Visoti(second.f_kod, 2), 80 + 11 * rows + first.f_rasst_graf * Masshtab_Per);
}

TEST_F(GraphLine, PlannedThreadsAreDottedRedOnTheBuiltinSheet) {
    load("builtin");
    ASSERT_TRUE(Form_GID.FormCreate());
    EXPECT_TRUE(msgs.shown.empty()) << shown();
    const Bitmap& b = Form_GID.Image_GID;
    EXPECT_EQ(b.width(), 2832);
    EXPECT_EQ(b.height(), 1485);
    // 102 leaves Сургут (41, the bottom station) at 06:30 upwards: its first dot is there.
    const int x630 = timetableX(630);
    const int top41 = Form_GID.Vich_Visoti(41, 2);
    EXPECT_EQ(b.value(x630, top41), b.valueOf(kGraphRed));
    // Every second point only: the pixel after a dot is not red.
    const auto dots = red(b);
    EXPECT_GT(dots.size(), 100u);
    // Nothing is red before 06:20 or in the right margin.
    for (auto [x, y] : dots) {
        EXPECT_GE(x, timetableX(620));
        EXPECT_LT(x, 2712);
    }
}

TEST_F(GraphLine, PartRedrawsKeepThePlannedDotsAtTheSplitHour) {
    load("builtin");
    Mas_Chisel[6] = 10;  // split at 10:10, inside the run of 101 (11:00 .. 13:59) and 102
    ASSERT_TRUE(Form_GID.FormCreate());
    const auto whole = red(Form_GID.Image_GID);
    Form_GID.RisPustGIDiGDP(Form_GID.Image_GID, 2);
    EXPECT_EQ(red(Form_GID.Image_GID), whole);
    Form_GID.RisPustGIDiGDP(Form_GID.Image_GID, 1);
    EXPECT_EQ(red(Form_GID.Image_GID), whole);
}

TEST_F(GraphLine, ThreadWithoutItsTerminalIsADataError) {
    load("builtin");
    // Train 104's terminal code becomes one that no triple has, and its first station one the
    // main sheet skips: the scans must stop at the end of the timetable blocks.
    size_t i = Nach_Data_Graf_Pass_Ch;
    while (Mas_Chisel[i] != 104) ++i;
    Mas_Chisel[i + 4] = 99;
    for (size_t j = i + 7; Mas_Chisel[j] != 65535 && j < i + 7 + 3 * 20; j += 3) Mas_Chisel[j] = 60;
    ASSERT_TRUE(Form_GID.FormCreate());
    ASSERT_FALSE(msgs.shown.empty());
    EXPECT_TRUE(msgs.last().dialog);
    EXPECT_EQ(msgs.last().box.text, "Ошибка в блоке данных [Data_Graf] - не найден конец блока");
    EXPECT_EQ(Osh_Dannyh, 1);
}

TEST_F(GraphLine, SheetTallerThanItsFieldsIsADataError) {
    load("builtin");
    Mas_Chisel[5] = 2000;  // 2000 px per gap unit
    EXPECT_FALSE(Form_GID.FormCreate());
    EXPECT_FALSE(Form_GID.created);
    EXPECT_EQ(Osh_Dannyh, 1);
    ASSERT_FALSE(msgs.shown.empty());
    EXPECT_EQ(msgs.last().box.caption, "Ошибка данных");
}

TEST_F(GraphLine, SavedSheetIsTakenOnlyWhenItFits) {
    load("builtin");
    ASSERT_TRUE(Form_GID.FormCreate());
    Form_GID.Image_GID.setValue(500, 500, 9);
    Form_GID.saveSheet();
    const Bitmap saved = Form_GID.Image_GID;
    EXPECT_TRUE(Form_GID.loadSavedSheet());
    ASSERT_TRUE(Form_GID.FormCreate());
    EXPECT_EQ(Form_GID.Image_GID, saved);

    struct Case {
        const char* what;
        std::string bytes;
    };
    Bitmap shorter(2832, 1000, platform::PixelFormat::Indexed4);
    Bitmap deeper(2832, 1485, platform::PixelFormat::Rgb24);
    const Case cases[] = {{"another height", shorter.encodeBmp()},
                          {"another depth", deeper.encodeBmp()},
                          {"damaged", std::string("BM\x10\0\0\0", 6)}};
    for (const Case& c : cases) {
        dir.write("GID.bmp", c.bytes);
        EXPECT_FALSE(Form_GID.loadSavedSheet()) << c.what;
    }
}

// A saved picture that cannot be taken is drawn anew; the trainee is told which file and why, and
// the file is kept aside before the next save writes the new picture over it.
TEST_F(GraphLine, DamagedOrMisfitPictureIsToldAndKeptAside) {
    load("builtin");
    TRec_Poezd* p = Poezd.Dobav();  // a train of its own band, so that Speed.bmp is read
    p->f_vid = 1;
    dir.write("Save.sav", "state");  // older than the picture
    struct Case {
        const char* file;
        std::string bytes;
        const char* why;
        std::function<void()> take;
    };
    const std::string damaged("BM\x10\0\0\0", 6);
    const std::string misfit = Bitmap(100, 50, platform::PixelFormat::Indexed4).encodeBmp();
    auto sheet = [] { EXPECT_FALSE(Form_GID.loadSavedSheet()); };
    auto pencil = [] { ASSERT_TRUE(Form_GID.FormCreate()); };
    auto normative = [] { ASSERT_TRUE(Form_GDP.FormCreate()); };
    auto speed = [] { EXPECT_FALSE(loadSavedSpeedPicture()); };
    const Case cases[] = {
        {"GID.bmp", damaged, "не является допустимым рисунком BMP", sheet},
        {"GID.bmp", misfit, "(100 x 50, 4 бит) не подходит: нужен 2832 x 1485, 4 бит", sheet},
        {"PGD.bmp", damaged, "не является допустимым рисунком BMP", pencil},
        {"PGD.bmp", misfit, "(100 x 50, 4 бит) не подходит: нужен 2832 x 1485, 1 бит", pencil},
        {"GDP.bmp", damaged, "не является допустимым рисунком BMP", normative},
        {"GDP.bmp", misfit, "(100 x 50, 4 бит) не подходит: нужен 2832 x 957, 4 бит", normative},
        {"Speed.bmp", damaged, "не является допустимым рисунком BMP", speed},
        {"Speed.bmp", misfit, "(100 x 50, 4 бит) не подходит: нужен 1008 x 140, 4 бит", speed},
    };
    for (const Case& c : cases) {
        const std::string name = c.file;
        SCOPED_TRACE(name + " " + c.why);
        platform::deleteFile(name + ".bad");
        dir.write(name, c.bytes);
        msgs.clear();
        c.take();
        ASSERT_EQ(msgs.shown.size(), 1u);
        const platform::Box& b = msgs.last().box;
        EXPECT_EQ(b.caption, "Предупреждение");
        EXPECT_EQ(b.icon, platform::BoxIcon::Warning);
        EXPECT_NE(b.text.find(name + " "), std::string::npos) << b.text;
        EXPECT_NE(b.text.find(c.why), std::string::npos) << b.text;
        EXPECT_NE(b.text.find("Прежний файл сохранён как " + name + ".bad."), std::string::npos) << b.text;
        EXPECT_FALSE(platform::fileExists(name));
        ASSERT_TRUE(platform::fileExists(name + ".bad"));
        EXPECT_EQ(platform::readFile(name + ".bad"), c.bytes);
    }
    // The pictures drawn anew have the layout's size.
    EXPECT_EQ(Form_GID.Image_PGD.height(), 1485);
    EXPECT_EQ(Form_GDP.Image_GDP.height(), 957);
}

TEST_F(GraphLine, MisfitSheetRestartsTheThreadsAtStartUp) {
    for (const char* f : {"Data.dat", "Kavo.bmp"})
        std::filesystem::copy_file(test::LineDataFolder("builtin") / f, dir.path() / f);
    ResetModel();
    ASSERT_TRUE(CreateModel());
    TRec_Poezd* p = Poezd.Dobav();
    p->f_vid = 1;
    p->f_gid1_sost[2] = 242;
    p->f_gid1_x = 700;
    p->f_gid1_y = 300;
    ASSERT_TRUE(CloseModel());
    // A sheet of another layout lies beside the state.
    Bitmap other(2832, 500, platform::PixelFormat::Indexed4);
    other.saveBmp("GID.bmp");
    ResetModel();
    ASSERT_TRUE(CreateModel());
    ASSERT_EQ(Poezd.Count(), 1);
    EXPECT_EQ(Poezd.GetItem(0).f_gid1_sost[2], 241);
    EXPECT_EQ(Poezd.GetItem(0).f_gid1_x, 0);
    EXPECT_EQ(Poezd.GetItem(0).f_gid1_y, 0);
}

// The sheet goes to disk with every file step of the state, not with the rebuild of each
// second; the pencil layer at the close.
TEST_F(GraphLine, SheetIsSavedWithTheStateFileAndThePencilAtTheClose) {
    load("builtin");
    ASSERT_TRUE(Form_GID.FormCreate());
    Sohr_Razresh = 1;
    SohrSost(0);
    EXPECT_FALSE(platform::fileExists("GID.bmp"));
    SohrSost(1);
    EXPECT_TRUE(platform::fileExists("Save.sav"));
    EXPECT_TRUE(platform::fileExists("GID.bmp"));
    EXPECT_FALSE(platform::fileExists("PGD.bmp"));
    ASSERT_TRUE(CloseModel());
    EXPECT_TRUE(platform::fileExists("PGD.bmp"));
}

TEST_F(GraphLine, PencilIsClearedBehindTheTimeLine) {
    load("builtin");
    ASSERT_TRUE(Form_GID.FormCreate());
    Bitmap& pgd = Form_GID.Image_PGD;
    EXPECT_EQ(pgd.format(), platform::PixelFormat::Indexed1);
    EXPECT_EQ(pgd.paletteEntry(pgd.index(0, 0)), 0xFFFFFFu);  // a new layer is white
    struct Case {
        int hour;
        std::vector<int> cleared, kept;
    };
    const Case cases[] = {
        {6, {517, 600, 732}, {516, 733, 900}},             // X = 768
        {1, {0, 100, 192, 2569, 2831}, {193, 200, 300, 2568}},  // X = 228: wraps below 02:19
    };
    for (const Case& c : cases) {
        pgd.fill(0);  // ink everywhere
        Chas = static_cast<uint8_t>(c.hour);
        Minuta = 0;
        Form_GID.ClearPGD();
        for (int x : c.cleared) EXPECT_EQ(pgd.index(x, 400), 1) << c.hour << " x " << x;
        for (int x : c.kept) EXPECT_EQ(pgd.index(x, 400), 0) << c.hour << " x " << x;
    }
}

TEST_F(GraphLine, TimeLineStepClearsEveryFifthMinute) {
    load("builtin");
    ASSERT_TRUE(Form_GID.FormCreate());
    Bitmap& pgd = Form_GID.Image_PGD;
    pgd.fill(0);
    Chas = 7;
    Minuta = 1;
    Sekunda = 0;
    LinijaVremeni();
    EXPECT_EQ(pgd.index(700, 300), 0);
    Minuta = 0;
    LinijaVremeni();
    EXPECT_EQ(pgd.index(700, 300), 1);  // 625 .. 840 at 07:00
    EXPECT_EQ(pgd.index(900, 300), 0);  // ahead of the time line
}

TEST_F(GraphLine, PencilSnapsToTrainsAndRows) {
    load("builtin");
    TRec_Poezd* p = Poezd.Dobav();
    p->f_vid = 1;
    p->f_gid1_x = 650;
    p->f_gid1_y = 302;
    p->f_gid1_sost[2] = 242;
    Point pt;
    Form_GID.Prilip(653, 299, pt);
    EXPECT_EQ(pt, (Point{650, 301}));  // a standing train: one pixel above its point
    Form_GID.Prilip(900, 93, pt);
    EXPECT_EQ(pt, (Point{900, 90}));   // near the first row's lower line
    Form_GID.Prilip(900, 82, pt);
    EXPECT_EQ(pt, (Point{900, 80}));   // near its upper line
    Form_GID.Prilip(900, 60, pt);
    EXPECT_EQ(pt, (Point{900, 60}));
}

TEST_F(GraphLine, HintNamesTimeStationTrackAndTrain) {
    load("builtin");
    const TRec_Stanz& first = *Stanz.GetItem(1);
    const std::string name = NazvStanzPadezh(first.f_kod, 1);
    EXPECT_EQ(Form_GID.Podskazka(768, 91), "6:00  " + name + "  I-й путь");
    EXPECT_EQ(Form_GID.Podskazka(768 + 27, 80), "6:15  " + name);
    EXPECT_EQ(Form_GID.Podskazka(100, 91), "");
    TRec_Poezd* p = Poezd.Dobav();
    p->f_vid = 1;
    p->f_nomer = 2002;
    p->f_nomer_str = "2002";
    p->f_gid1_x = 770;
    p->f_gid1_y = 93;
    p->f_gid1_sost[2] = 242;
    EXPECT_EQ(Form_GID.Podskazka(768, 91), "6:00  " + name + "  I-й путь\rпоезд № 2002");
}

TEST(BitmapDamage, DrawingReportsTheChangedRectangle) {
    Bitmap b(100, 50, platform::PixelFormat::Indexed4);
    b.takeDamage();
    EXPECT_TRUE(b.takeDamage().empty());
    b.fillRect(10, 5, 20, 8, 3);
    b.setValue(40, 30, 2);
    EXPECT_EQ(b.takeDamage(), (platform::Rect{10, 5, 41, 31}));
    EXPECT_TRUE(b.takeDamage().empty());
    b.setValue(500, 500, 2);  // outside: nothing changes
    EXPECT_TRUE(b.takeDamage().empty());
    b.setPaletteEntry(3, 0x123456);
    EXPECT_EQ(b.takeDamage(), (platform::Rect{0, 0, 100, 50}));
    EXPECT_EQ(b.indexRow(5)[10], 3);
    EXPECT_EQ(b.indexRow(50), nullptr);
}

}  // namespace
}  // namespace dnc

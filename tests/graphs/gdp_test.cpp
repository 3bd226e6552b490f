// The normative graph of the generated lines: its sheet, the colours of the threads, the bounded
// scans of the timetable blocks, the saved picture and the hint.
#include <gtest/gtest.h>

#include <set>

#include "core/data_file.h"
#include "core/layout.h"
#include "core/program.h"
#include "core/text.h"
#include "core/settings.h"
#include "graphs/gdp.h"
#include "graphs/gid.h"
#include "platform/files.h"
#include "support/generated_line.h"
#include "support/temp_dir.h"

namespace dnc {
namespace {

using platform::Bitmap;

class NormativeGraph : public test::BuiltinLineTest {
protected:
    int count(platform::Colour c) const {
        const Bitmap& b = Form_GDP.Image_GDP;
        const uint32_t v = b.valueOf(c);
        int n = 0;
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x) n += b.value(x, y) == v;
        return n;
    }
    test::TempDir dir;
};

TEST_F(NormativeGraph, BuiltinSheetHasTheFreightBlackAndThePassengerRed) {
    ASSERT_TRUE(Form_GDP.FormCreate());
    EXPECT_TRUE(msgs.shown.empty()) << shown();
    EXPECT_EQ(Form_GDP.Image_GDP.width(), 2832);
    EXPECT_EQ(Form_GDP.Image_GDP.height(), 957);
    EXPECT_GT(count(0x0000FF), 1000);  // 101..104
    // 2001 leaves Нижневартовск-I (52, the top line) at 08:00, solid down the sheet.
    const int y52 = Form_GID.Vich_Visoti(52, 5);
    const Bitmap& b = Form_GDP.Image_GDP;
    int black = 0;
    for (int y = y52; y < y52 + 6; ++y)
        for (int x = timetableX(800); x < timetableX(800) + 6; ++x) black += b.value(x, y) == b.valueOf(0);
    EXPECT_GT(black, 4);
    EXPECT_EQ(b.value(timetableX(800) + 9, y52 + 40), b.valueOf(Zvet_Fona_Graf));  // off the lines
}

TEST_F(NormativeGraph, ColoursByNumberAndFlag) {
    struct Case {
        uint8_t block;
        uint16_t number;
        uint16_t flag;
        platform::Colour colour;
    };
    const Case cases[] = {
        {0, 951, 1, 0x00FFFF}, {1, 951, 0, 0x0000FF}, {0, 950, 1, 0x0000FF}, {2, 5000, 0, 0x808000},
        {3, 5100, 0, 0x808000}, {2, 4999, 0, 0x800080}, {3, 5101, 0, 0x008080}, {2, 3000, 0, 0x000000},
        {3, 3001, 0, 0x808000}, {2, 4000, 0, 0x808000},
    };
    for (const Case& c : cases) {
        Mas_Chisel[4] = c.flag;
        EXPECT_EQ(normativeColour(c.block, c.number), c.colour) << int(c.block) << " " << c.number;
    }
}

TEST_F(NormativeGraph, ThreadWithoutItsTerminalIsADataErrorAndTheOtherBlocksAreDrawn) {
    // The freight block's only record loses its terminal: every code becomes one the sheet skips.
    size_t i = Nach_Data_Graf_Gruz_Ch;
    Mas_Chisel[i + 4] = 99;
    for (size_t j = i + 7; Mas_Chisel[j] != 65535; j += 3) Mas_Chisel[j] = 60;
    ASSERT_TRUE(Form_GDP.FormCreate());
    ASSERT_FALSE(msgs.shown.empty());
    EXPECT_TRUE(msgs.last().dialog);
    EXPECT_EQ(msgs.last().box.text, "Ошибка в блоке данных [Data_Graf] - не найден конец блока");
    EXPECT_EQ(Osh_Dannyh, 1);
    EXPECT_GT(count(0x0000FF), 1000);  // the passenger blocks are still there
}

TEST_F(NormativeGraph, SavedPictureIsKeptOnlyWhenItFits) {
    ASSERT_TRUE(Form_GDP.FormCreate());
    EXPECT_TRUE(Form_GDP.mustSave());
    Form_GDP.Image_GDP.setValue(10, 10, 9);
    Form_GDP.savePicture();
    const Bitmap saved = Form_GDP.Image_GDP;
    EXPECT_FALSE(Form_GDP.mustSave());
    ASSERT_TRUE(Form_GDP.FormCreate());
    EXPECT_EQ(Form_GDP.Image_GDP, saved);
    EXPECT_FALSE(Form_GDP.mustSave());
    // Another layout's picture is drawn anew and written again at the close.
    Bitmap(2832, 400, platform::PixelFormat::Indexed4).saveBmp("GDP.bmp");
    ASSERT_TRUE(Form_GDP.FormCreate());
    EXPECT_EQ(Form_GDP.Image_GDP.height(), 957);
    EXPECT_TRUE(Form_GDP.mustSave());
}

TEST_F(NormativeGraph, HintNamesTimeAndStation) {
    Masshtab_Per = Mas_Chisel[5];
    const TRec_Stanz& first = *Stanz.GetItem(1);
    EXPECT_EQ(Form_GDP.Podskazka(768, 85), "6:00  " + NazvStanzPadezh(first.f_kod, 0));
    EXPECT_EQ(Form_GDP.Podskazka(768, 95), "");
    EXPECT_EQ(Form_GDP.Podskazka(100, 80), "");
}

}  // namespace
}  // namespace dnc

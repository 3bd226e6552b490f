// The speed graphs window: the labels reach the picture when the window reads it, so what it paints
// holds every label given since it last looked.
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>
#include <string>

#include "app/model_reset.h"
#include "core/poezd.h"
#include "graphs/speed.h"
#include "graphs/speed_window.h"
#include "platform/qt/qt_text_renderer.h"
#include "platform/text_renderer.h"

namespace dnc {
namespace {

class SpeedWindow : public ::testing::Test {
protected:
    void SetUp() override {
        platform::setTextRenderer(&text);
        ResetModel();
        Poezd.Dobav()->f_vid = 1;
        speedFormCreate();
    }
    void TearDown() override {
        ResetModel();
        platform::setTextRenderer(nullptr);
    }
    platform::qt::QtTextRenderer text;
};

// Ink of the label colour (red) in band 1's label rows of what the window paints.
int labelInk(const QImage& im) {
    int n = 0;
    for (int y = 25; y < 45; ++y)
        for (int x = 28; x < 400; ++x) n += im.pixelColor(x, y) == QColor(255, 0, 0);
    return n;
}

TEST_F(SpeedWindow, PaintShowsTheLabelsGivenSinceItLastLooked) {
    TForm_Speed w;
    w.resize(1100, 400);
    ASSERT_EQ(labelInk(w.view()->grab().toImage()), 0);
    const std::string t = "   № 2002   груз   длина 876 м";
    Speed_Label(0, 0x0000FF, &t);
    EXPECT_GT(labelInk(w.view()->grab().toImage()), 0);
    // The watch that asks for the repaint of what changed reads the picture too.
    const std::string u = "   № 2004   груз   длина 876 м";
    Speed_Label(0, 0x0000FF, &u);
    w.refresh();
    const platform::Bitmap seen = Image_speed;
    FlushSpeedLabels();
    EXPECT_TRUE(seen == Image_speed);  // nothing was left waiting
}

}  // namespace
}  // namespace dnc

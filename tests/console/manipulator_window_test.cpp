/*
 * Checks the Qt window around the keypad: it passes key presses on to the shared keypad state,
 * releases a held key when hidden, and sets tooltip and cursor from the key under the mouse. The
 * model is filled before FormCreate. Without a fixture, each test resets the globals itself at
 * both ends.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMouseEvent>

#include "app/model_reset.h"
#include "console/manipulator.h"
#include "console/manipulator_window.h"
#include "core/settings.h"
#include "core/clock.h"
#include "core/data_file.h"
#include "core/layout.h"
#include "core/program.h"
#include "platform/qt/bitmap_qimage.h"
#include "support/build_dir.h"

using namespace dnc;

TEST(ManipWindow, ShowsTheKeypadAndReleasesOnHide) {
    ResetModel();
    Timer1_Enabled = true;
    Stanz.AddEmpty();
    const char* names[] = {"СУРГУТ", "ДЕМЯНКА", "ЮГАН", "ПОЙКА", "КОРОТ", "МЫС", "ЛАНГ", "НИЖНЕВ-I",
                           "ТЮМЕНЬ-U", "ОБЬ"};
    Mas_Strok.clear();
    // Ten stations spill over into the second row of eight, so the saved picture shows both rows.
    for (int i = 0; i < 10; ++i) {
        TRec_Stanz& s = Stanz.Add();
        s.f_zad_marsh1 = std::make_unique<TRec_ZadMarshr>();
        s.f_zad_marsh2 = std::make_unique<TRec_ZadMarshr>();
        Mas_Strok.push_back(names[i]);
    }
    Nach_DataS_RP_Name_Manip = 0;
    for (int k : {11, 12, 13, 14, 15, 16, 17, 21, 22, 23, 24, 25, 31, 32, 33, 34, 35, 41, 42, 43}) {
        TRec_Marshr m;
        m.f_kl_nach = uint8_t(k);
        m.f_kl_kon = 43;
        Stanz.Rec(1).f_marsh_m.push_back(m);
    }
    TForm_Manip f;
    f.FormCreate();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Манипулятор"));
    EXPECT_EQ(f.size(), QSize(640, 480));
    Tek_Stanz = 2;
    UstZvetLampManip(2, true);
    UstZvetLampManip(18, true);
    f.show();
    f.ObrNajKlav(233);
    EXPECT_EQ(Klav_Najata, 1);
    // Taken while key 233 is down and two lamps are lit, so the image shows these states. It is
    // saved for viewing and compared with nothing.
    f.grab().save(QString::fromStdString(test::InBuildFile("manipulator.png")));
    f.hide();
    EXPECT_EQ(Klav_Najata, 0);
    ResetModel();
}

namespace {

// Delivers the move straight to the widget in its own coordinates, without moving the real
// pointer.
void moveMouse(QWidget* w, int x, int y) {
    QMouseEvent e(QEvent::MouseMove, QPointF(x, y), w->mapToGlobal(QPointF(x, y)), Qt::NoButton,
                  Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

}  // namespace

TEST(ManipWindow, KeyHintsFollowTheSetting) {
    ResetModel();
    Stanz.AddEmpty();
    Mas_Strok.clear();
    TForm_Manip f;
    f.FormCreate();
    f.show();
    Nastr.CheckBox_Podskazki = true;
    // Adding 8 to a key's corner hits the middle of its 17 pixels.
    moveMouse(&f, 520 + 8, 132 + 8);  // button 233
    EXPECT_EQ(f.toolTip(), QStringLiteral("Набор маневрового маршрута <M>"));
    moveMouse(&f, 154 + 8, 371 + 8);  // station key 1
    EXPECT_EQ(f.toolTip(), QStringLiteral("F1"));
    // The form is not created again, so the setting has to be obeyed at the next mouse move. The
    // hand cursor does not depend on it.
    Nastr.CheckBox_Podskazki = false;
    moveMouse(&f, 520 + 8, 132 + 8);
    EXPECT_TRUE(f.toolTip().isEmpty());
    EXPECT_EQ(f.cursor().shape(), Qt::PointingHandCursor);
    moveMouse(&f, 2, 2);  // off every key
    EXPECT_NE(f.cursor().shape(), Qt::PointingHandCursor);
    f.hide();
    ResetModel();
}

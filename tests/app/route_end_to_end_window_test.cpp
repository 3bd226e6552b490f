#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <filesystem>

#include "app/model_reset.h"
#include "console/form1_window.h"
#include "console/keyboard_map.h"
#include "console/manipulator.h"
#include "console/manipulator_window.h"
#include "core/clock.h"
#include "core/layout.h"
#include "core/program.h"
#include "core/routes.h"
#include "platform/messages.h"
#include "platform/system.h"
#include "support/temp_dir.h"
#include "traffic/traffic.h"

using namespace dnc;

namespace {

// The keyboard key of a console key code, as the trainee would press it.
Qt::Key qtKeyFor(uint16_t kod) {
    for (const HotKeyAction& d : ActionList1()) {
        if (d.kind == HotKeyActionKind::Stanz && d.code == kod) return Qt::Key(Qt::Key_F1 + (d.shortcut - vk::F1));
        if (d.kind == HotKeyActionKind::KeypadKey && d.code == kod && d.shortcut < 128) return Qt::Key(d.shortcut);
    }
    return Qt::Key_unknown;
}

void press(QWidget* w, Qt::Key k) {
    QKeyEvent down(QEvent::KeyPress, k, Qt::NoModifier);
    QKeyEvent up(QEvent::KeyRelease, k, Qt::NoModifier);
    QApplication::sendEvent(w, &down);
    QApplication::sendEvent(w, &up);
}

}  // namespace

// The real windows on the demo line: a station key and two route keys typed on the keyboard set
// a train route, which the tick then locks and signals.
TEST(RouteEndToEnd, KeyboardSetsARouteOnTheDemoLine) {
    test::TempDir dir;
    for (auto f : {"Data.dat", "Kavo.bmp"})
        std::filesystem::copy_file(std::filesystem::path(DNC_SOURCE_DIR) / "data/demo" / f, dir.path() / f);
    platform::ScriptedMessages boxes;
    platform::setMessages(&boxes);
    platform::FakeTickSource ticks;
    platform::setTicks(&ticks);
    ResetModel();
    {
        TForm1 form1;
        Form1 = &form1;
        form1.FormCreate();
        ASSERT_EQ(Osh_Dannyh, 0);
        TForm_Manip keypad;
        Form_Manip = &keypad;
        keypad.FormCreate();
        form1.show();
        form1.StartClock();

        // The first route of station 1 whose two keys are on the keyboard.
        const TRec_Marshr* m = nullptr;
        for (const TRec_Marshr& r : Stanz.Rec(1).f_marsh_p)
            if (qtKeyFor(100 + r.f_kl_nach) != Qt::Key_unknown &&
                qtKeyFor(100 + r.f_kl_kon) != Qt::Key_unknown) {
                m = &r;
                break;
            }
        ASSERT_NE(m, nullptr);
        press(&form1, qtKeyFor(1));
        EXPECT_EQ(Tek_Stanz, 1);
        press(&form1, qtKeyFor(100 + m->f_kl_nach));
        press(&form1, qtKeyFor(100 + m->f_kl_kon));
        ASSERT_NE(Stanz.Rec(1).f_zad_marsh1->f_sost + Stanz.Rec(1).f_zad_marsh2->f_sost, 0);

        for (int i = 0; i < 300; ++i) {  // 30 model seconds: haul turn, switches, locking
            ticks.now += 100;
            TForm1::Timer1Event();
        }
        const uint8_t d = KeyDirection(m->f_kl_nach);
        const uint16_t signalLamp = Sekziya.Rec(m->f_sekz_nach).f_po_napr[d].f_lamp_svet;
        EXPECT_EQ(Sekziya.Rec(m->f_sekz_kon).f_sost, 2);  // locked up to the route's end
        EXPECT_EQ(Lamp.Rec(signalLamp).f_zvet, 3);                // the start signal is green
        EXPECT_TRUE(boxes.shown.empty()) << boxes.last().box.text;
        Form_Manip = nullptr;
        Form1 = nullptr;
    }
    platform::setTicks(nullptr);
    platform::setMessages(nullptr);
    ResetModel();
}

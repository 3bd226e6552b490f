#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QMessageBox>
#include <QTimer>

#include "platform/qt/qt_platform.h"

using namespace dnc::platform;

// A box opened inside the timer's slot must let the clock run on: the modal loop calls the tick
// routine itself, since Qt does not fire the main timer again until the slot returns.
TEST(QtMessages, TimerEventRunsWhileBoxIsOpen) {
    unsetenv("DNC_NONINTERACTIVE");
    qt::QtMessages boxes;
    int nested = 0;
    bool inBox = false;
    int boxes_opened = 0;
    QTimer mainTimer;
    mainTimer.setInterval(1);
    auto timerEvent = [&] {
        if (inBox) {
            ++nested;
            if (nested == 20)
                if (QWidget* w = QApplication::activeModalWidget()) {
                    if (auto* mb = qobject_cast<QMessageBox*>(w)) mb->button(QMessageBox::Ok)->click();
                }
            return;
        }
        if (boxes_opened++ == 0) {
            inBox = true;
            boxes.box(Box{"Селектор", "Поезд прибыл", BoxIcon::Information});
            inBox = false;
            QCoreApplication::exit(0);
        }
    };
    qt::setModalTick(timerEvent);
    QObject::connect(&mainTimer, &QTimer::timeout, timerEvent);
    mainTimer.start();
    QTimer::singleShot(10000, [] { QCoreApplication::exit(1); });  // never hang the suite
    int rc = QCoreApplication::exec();
    qt::setModalTick(nullptr);
    EXPECT_EQ(rc, 0);
    EXPECT_GE(nested, 20);
}

TEST(QtSound, NoDeviceMeansNothingFails) {
    if (!QMediaDevices::audioOutputs().isEmpty()) GTEST_SKIP() << "this machine has a sound output";
    qt::QtSound s;
    EXPECT_EQ(s.outputDevices(), 0);
    // Neither an existing wave nor a missing one fails without a device.
    EXPECT_NO_THROW(s.play(DNC_SOURCE_DIR "/data/builtin/Sound/Ring.wav"));
    EXPECT_NO_THROW(s.play("Sound\\Nothing.wav"));
}

/*
 * Keeps one pause for the application, which a proxy style reports to Qt as the tooltip wake-up
 * delay; an event filter lowers it when the pointer enters a chosen widget.
 */
#include "platform/qt/hint_pause.h"

#include <QApplication>
#include <QEvent>
#include <QProxyStyle>
#include <QToolTip>
#include <QWidget>

namespace dnc::platform::qt {

namespace {

int g_pause = kHintPauseDefault;

// The application's own style with the hint pause of the application.
class HintPauseStyle final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* ret) const override {
        if (hint == SH_ToolTip_WakeUpDelay) return g_pause;
        return QProxyStyle::styleHint(hint, option, widget, ret);
    }
};

class HoldDown final : public QObject {
public:
    bool eventFilter(QObject* obj, QEvent* e) override {
        // A pause of 500 or less is kept; 900 becomes 500.
        if (e->type() == QEvent::Enter && g_pause > 500) {
            setHintPause(500);
            QToolTip::hideText();
        }
        return QObject::eventFilter(obj, e);
    }
};

}  // namespace

int hintPause() { return g_pause; }

void setHintPause(int ms) {
    g_pause = ms;
    // One installation is enough, as the style reads g_pause at each query; before the application
    // exists only the number is stored.
    if (qApp && !dynamic_cast<HintPauseStyle*>(QApplication::style()))
        QApplication::setStyle(new HintPauseStyle);
}

void holdHintPauseDown(QWidget* w) {
    static HoldDown filter;
    if (w) w->installEventFilter(&filter);
}

}  // namespace dnc::platform::qt

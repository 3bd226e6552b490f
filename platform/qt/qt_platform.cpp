/*
 * Puts Qt behind the platform's message boxes, sound and bitmap text, and keeps the model ticking
 * while a modal box holds control. installQtPlatform hands function-local statics to the
 * platform's setters, so the services outlive the application object. A box blocks in its own
 * event loop, and a ModalTickGuard around that loop runs the routine stored by setModalTick.
 */
#include "platform/qt/qt_platform.h"

#include <QApplication>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QMessageBox>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

#include "platform/files.h"
#include "platform/qt/qt_text_renderer.h"

namespace dnc::platform::qt {

namespace {
std::function<void()> g_modalTick;

QMessageBox::Icon qtIcon(BoxIcon i) {
    switch (i) {
        case BoxIcon::Error: return QMessageBox::Critical;
        case BoxIcon::Warning:
        case BoxIcon::Exclamation: return QMessageBox::Warning;
        case BoxIcon::Information: return QMessageBox::Information;
        case BoxIcon::Question: return QMessageBox::Question;
        case BoxIcon::None: break;
    }
    return QMessageBox::NoIcon;
}
}  // namespace

// An empty function turns the ticks off, since runModalTick tests it before the call.
void setModalTick(std::function<void()> tick) { g_modalTick = std::move(tick); }
void runModalTick() {
    if (g_modalTick) g_modalTick();
}

struct ModalTickGuard::Impl {
    QTimer timer;
};

ModalTickGuard::ModalTickGuard() : impl_(std::make_unique<Impl>()) {
    // The timer fires only while an event loop runs in this thread; the modal exec() supplies that
    // loop.
    impl_->timer.setInterval(1);
    QObject::connect(&impl_->timer, &QTimer::timeout, [] { runModalTick(); });
    impl_->timer.start();
}

// Defaulted here, where Impl is complete; the header only declares it. Destroying the timer ends
// the ticks.
ModalTickGuard::~ModalTickGuard() = default;

BoxResult QtMessages::box(const Box& b) {
    // Tested on each call, so no widget is made in non-interactive mode; errorDialog is covered
    // too because it goes through box().
    if (nonInteractive()) return NonInteractiveMessages().box(b);
    QMessageBox mb(qtIcon(b.icon), QString::fromStdString(b.caption), QString::fromStdString(b.text));
    switch (b.buttons) {
        case BoxButtons::Ok: mb.setStandardButtons(QMessageBox::Ok); break;
        case BoxButtons::OkCancel:
            mb.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            mb.setDefaultButton(QMessageBox::Ok);
            break;
        case BoxButtons::YesNo:
            mb.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            mb.setDefaultButton(QMessageBox::Yes);
            break;
    }
    mb.setWindowModality(Qt::ApplicationModal);
    // Set before exec() shows the box, because changing window flags hides a widget already on
    // screen.
    if (b.modality == BoxModality::System) mb.setWindowFlag(Qt::WindowStaysOnTopHint, true);
    int r;
    {
        // The guard lives exactly as long as exec(), so its ticks have stopped before the answer
        // is mapped.
        ModalTickGuard guard;
        r = mb.exec();
    }
    switch (r) {
        case QMessageBox::Ok: return BoxResult::Ok;
        case QMessageBox::Cancel: return BoxResult::Cancel;
        case QMessageBox::Yes: return BoxResult::Yes;
        case QMessageBox::No: return BoxResult::No;
        default: break;
    }
    // Closed without a button: the box's escape answer.
    return b.buttons == BoxButtons::YesNo ? BoxResult::No
           : b.buttons == BoxButtons::OkCancel ? BoxResult::Cancel : BoxResult::Ok;
}

void QtMessages::errorDialog(const std::string& text) {
    box(Box{"Ошибка", text, BoxIcon::Error, BoxButtons::Ok, BoxModality::Task});
}

QtSound::QtSound() : effect_(std::make_unique<QSoundEffect>()) {}
QtSound::~QtSound() = default;

int QtSound::outputDevices() { return static_cast<int>(QMediaDevices::audioOutputs().size()); }

void QtSound::play(const std::string& file) {
    // Both early returns come before stop(), so a missing device or file leaves the current sound
    // playing.
    if (outputDevices() == 0) return;
    std::string path = resolvePath(file);
    if (!fileExists(path)) return;
    effect_->stop();
    effect_->setSource(QUrl::fromLocalFile(QString::fromStdString(path)));
    effect_->play();
}

namespace {
// A Qt post routine takes no argument, so the renderer to clean up is reached through this
// pointer. Not owned.
QtTextRenderer* g_textImpl = nullptr;
void releaseTextFonts() {
    if (g_textImpl) g_textImpl->releaseFonts();
}
}  // namespace

void installQtPlatform() {
    static QtMessages messagesImpl;
    static QtSound soundImpl;
    static QtTextRenderer textImpl;
    setMessages(&messagesImpl);
    setSound(&soundImpl);
    setTextRenderer(&textImpl);
    // The renderer outlives the application; the fonts it keeps go with the application.
    g_textImpl = &textImpl;
    qAddPostRoutine(releaseTextFonts);
}

}  // namespace dnc::platform::qt

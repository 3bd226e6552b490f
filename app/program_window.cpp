#include "app/program_window.h"

#include <QAction>
#include <QApplication>

#include "console/date_window.h"
#include "console/diagram_window.h"
#include "console/form1.h"
#include "console/form1_window.h"
#include "console/hoz_poezd_window.h"
#include "console/keyboard_map.h"
#include "console/manipulator.h"
#include "console/manipulator_window.h"
#include "console/settings.h"
#include "console/settings_window.h"
#include "platform/files.h"
#include "core/clock.h"
#include "core/errors.h"
#include "core/program.h"
#include "traffic/traffic.h"
#include "platform/qt/qt_platform.h"

namespace dnc {

namespace {

// The application's exception hook: a failure that escapes any event handler (keys, mouse,
// menus, dialogs, window creation) is reported and the program goes on.
class TApplication final : public QApplication {
public:
    using QApplication::QApplication;
    bool notify(QObject* o, QEvent* e) override {
        bool handled = false;
        ZashchSobytie([&] { handled = QApplication::notify(o, e); });
        return handled;
    }
};

}  // namespace

int Start_Programmy(int argc, char** argv) {
    TApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    platform::qt::installQtPlatform();

    if (!ProvFajlov()) return 1;
    SbrosCore();
    SbrosTraffic();

    QApplication::setApplicationName(QStringLiteral("Дивел ДНЦ"));
    QApplication::setApplicationDisplayName(QStringLiteral("Дивел ДНЦ"));

    TForm1 form1;
    Form1 = &form1;
    form1.FormCreate();
    if (Osh_Dannyh == 1) {
        Form1 = nullptr;
        return 1;
    }

    // The secondary windows, in this order: duty-officer task dialog, destination chooser,
    // report window, the second graph's menu item (those come with their own windows), keypad,
    // settings window (builds the diagram), speed graphs, driver command dialog, maintenance
    // train dialog, date dialog (modal on a fresh start), executed graph(s), normative graph.
    TForm_Manip manip;
    Form_Manip = &manip;
    Klav_ObrNajKlav = [](uint16_t kod) { ObrNajKlav(kod); };
    Klav_Otpustit = [] { OtpuskKlav(); };

    TForm_Nastr nastr;
    Form_Nastr = &nastr;
    nastr.PokazatManip = [&manip](bool on) { manip.setVisible(on); };
    nastr.MyshNaSheme = [&form1](int x, int y) { form1.Image_mnemMouseMove(x, y); };
    nastr.MenuPostoyanno = [&form1](bool on) { form1.MenuPostoyanno(on); };
    nastr.SledOkno = [&form1](int flag) { form1.ActiveSpravka_GID_GDP(flag); };
    form1.Form_Nastr_Okno = &nastr;
    PodklyuchitRisovanie();
    // A failure here (an unreadable Kavo.bmp, say) has been shown by the exception hook; without
    // its diagram or keypad the console cannot run, so the start ends as after a data error.
    bool sozdany = ZashchSobytie([&] {
        manip.FormCreate();
        nastr.FormCreate(PutFajlaNastroek());
        ProrisMnemoshemiOkna(form1, form1.Label_pause);
        ProrisChasy();
    });
    if (!sozdany) {
        Osh_Dannyh = 1;
        delete Form_Fon;
        Form_Fon = nullptr;
        form1.Form_Nastr_Okno = nullptr;
        Klav_ObrNajKlav = nullptr;
        Klav_Otpustit = nullptr;
        Form_Nastr = nullptr;
        Form_Manip = nullptr;
        Form1 = nullptr;
        return 1;
    }

    Clock_PervyjTakt = [&manip] {
        if (Nastr.CheckBox_Not_Hide_Manip) manip.show();
    };

    TForm_Hoz_poezd hoz;
    Form_Hoz_poezd = &hoz;
    Vtor_Okna.Form_Hoz_poezd = &hoz;
    hoz.MyshNaSheme = [&form1](int x, int y) { form1.Image_mnemMouseMove(x, y); };
    hoz.SledOkno = [&form1](int flag) { form1.ActiveSpravka_GID_GDP(flag); };
    hoz.GlavnoeOkno = [&form1] {
        form1.show();
        form1.raise();
        form1.activateWindow();
    };
    ZashchSobytie([&] { hoz.FormCreate(); });
    if (QAction* a = form1.findChild<QAction*>(QStringLiteral("N_Form_hoz_poezd")))
        QObject::connect(a, &QAction::triggered, &hoz, [&hoz] {
            hoz.show();
            hoz.raise();
            hoz.activateWindow();
        });

    TForm_Date date;
    Form_Date = &date;
    if (!platform::fileExists("Save.sav") && !platform::nonInteractive()) date.PokazatModalno();

    form1.show();
    // The main window is active once it shows, with or without a window manager to tell it so:
    // its hot keys come back after the date dialog took them.
    form1.activateWindow();
    VklVseDejstviya();
    form1.PuskChasov();
    int rc = app.exec();
    platform::qt::setModalTick(nullptr);
    Clock_PervyjTakt = nullptr;
    Klav_ObrNajKlav = nullptr;
    Klav_Otpustit = nullptr;
    Form_Date = nullptr;
    Form_Hoz_poezd = nullptr;
    form1.Form_Nastr_Okno = nullptr;
    delete Form_Fon;
    Form_Fon = nullptr;
    Form_Nastr = nullptr;
    Form_Manip = nullptr;
    Form1 = nullptr;
    return rc;
}

}  // namespace dnc

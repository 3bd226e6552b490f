#include "app/program_window.h"

#include <QApplication>

#include "console/form1_window.h"
#include "core/program.h"
#include "traffic/traffic.h"
#include "platform/qt/qt_platform.h"

namespace dnc {

int Start_Programmy(int argc, char** argv) {
    QApplication app(argc, argv);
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

    // The secondary windows are created here, in this order: duty-officer task dialog,
    // destination chooser, report window, the second graph's menu item, keypad, settings window
    // (builds the diagram), speed graphs, driver command dialog, maintenance train dialog, date
    // dialog (modal on a fresh start), executed graph(s), normative graph.

    form1.show();
    form1.PuskChasov();
    int rc = app.exec();
    platform::qt::setModalTick(nullptr);
    Form1 = nullptr;
    return rc;
}

}  // namespace dnc

#include "app/program_window.h"

#include <QAction>
#include <QApplication>
#include <memory>

#include "app/model_reset.h"

#include "console/date_window.h"
#include "console/diagram_window.h"
#include "console/form1.h"
#include "console/form1_window.h"
#include "console/hoz_poezd_window.h"
#include "console/keyboard_map.h"
#include "console/manipulator.h"
#include "console/manipulator_window.h"
#include "console/driver_dialog.h"
#include "console/driver_dialog_window.h"
#include "core/settings.h"
#include "console/task_dialog.h"
#include "console/task_dialog_window.h"
#include "console/settings_window.h"
#include "console/spravka_window.h"
#include "platform/files.h"
#include "core/clock.h"
#include "core/errors.h"
#include "core/program.h"
#include "core/layout.h"
#include "graphs/gid.h"
#include "graphs/gdp.h"
#include "graphs/gdp_window.h"
#include "graphs/gid_window.h"
#include "graphs/speed.h"
#include "graphs/speed_window.h"
#include "platform/qt/hint_pause.h"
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
        GuardEvent([&] { handled = QApplication::notify(o, e); });
        return handled;
    }
};

}  // namespace

void setApplicationTitle() { QApplication::setApplicationName(QStringLiteral("Дивел ДНЦ")); }

int Start_Programmy(int argc, char** argv) {
    TApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    platform::qt::installQtPlatform();

    if (!CheckRequiredFiles()) return 1;
    ResetModel();

    setApplicationTitle();
    platform::qt::setHintPause(platform::qt::kHintPauseDefault);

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
    Form_Zadan_DSP.FormCreate();
    TaskDialogWindow taskWindow;
    Task_Dialog_Window = &taskWindow;
    taskWindow.FormCreate();
    Form_Zadan_Mash.FormCreate();
    DriverDialogWindow driverWindow;
    Driver_Dialog_Window = &driverWindow;
    driverWindow.FormCreate();

    TForm_Spravka referenceWindow;
    Form_Spravka = &referenceWindow;
    Secondaries.Form_Spravka = &referenceWindow;

    TForm_Manip keypadWindow;
    Form_Manip = &keypadWindow;

    TForm_Nastr settingsWindow;
    Form_Nastr = &settingsWindow;
    form1.SettingsWindow = &settingsWindow;
    // A failure here (an unreadable Kavo.bmp, say) has been shown by the exception hook; without
    // its diagram or keypad the console cannot run, so the start ends as after a data error.
    bool created = GuardEvent([&] {
        keypadWindow.FormCreate();
        const SettingsPaths ini = SettingsFilePaths();
        settingsWindow.FormCreate(ini.read, ini.write);
        PaintDiagramWindow(form1, form1.Label_pause);
        PaintClock();
    });
    if (!created) {
        Osh_Dannyh = 1;
        delete Form_Fon;
        Form_Fon = nullptr;
        form1.SettingsWindow = nullptr;
        Task_Dialog_Window = nullptr;
        Driver_Dialog_Window = nullptr;
        Form_Nastr = nullptr;
        Form_Manip = nullptr;
        Form1 = nullptr;
        return 1;
    }

    // The speed graphs, with the picture read at start-up or drawn anew.
    speedFormCreate();
    TForm_Speed speed;
    Form_Speed = &speed;
    Secondaries.Form_Speed = &speed;

    TForm_Hoz_poezd maintenanceWindow;
    Form_Hoz_poezd = &maintenanceWindow;
    Secondaries.Form_Hoz_poezd = &maintenanceWindow;
    GuardEvent([&] { maintenanceWindow.FormCreate(); });
    QObject::connect(form1.N_Form_hoz_poezd, &QAction::triggered, &maintenanceWindow, [&maintenanceWindow] {
        maintenanceWindow.show();
        maintenanceWindow.raise();
        maintenanceWindow.activateWindow();
    });

    TForm_Date date;
    Form_Date = &date;
    if (!platform::fileExists("Save.sav") && !platform::nonInteractive()) date.ShowModal();

    // The executed graphs, the main one first; a sheet too tall for its fields is a data error
    // and leaves its window out.
    // The normative graph comes last: it uses the executed graph's layout.
    std::unique_ptr<ExecutedGraphWindow> gid, secondGid;
    std::unique_ptr<NormativeGraphWindow> gdp;
    GuardEvent([&] {
        if (Form_GID.FormCreate()) gid = std::make_unique<ExecutedGraphWindow>(Form_GID);
        if (Stanz2 && Form_GID_dop.FormCreate())
            secondGid = std::make_unique<ExecutedGraphWindow>(Form_GID_dop);
        if (gid && Form_GDP.FormCreate()) gdp = std::make_unique<NormativeGraphWindow>();
    });
    ExecutedWindow = gid.get();
    SecondExecutedWindow = secondGid.get();
    NormativeWindow = gdp.get();
    Secondaries.Form_GID = ExecutedWindow;
    Secondaries.Form_GID_dop = SecondExecutedWindow;
    Secondaries.Form_GDP = NormativeWindow;

    form1.show();
    // The main window is active once it shows, with or without a window manager to tell it so:
    // its hot keys come back after the date dialog took them.
    form1.activateWindow();
    EnableAllActions();
    form1.StartClock();
    int rc = app.exec();
    Task_Dialog_Window = nullptr;
    Driver_Dialog_Window = nullptr;
    platform::qt::setModalTick(nullptr);
    ExecutedWindow = SecondExecutedWindow = nullptr;
    NormativeWindow = nullptr;
    Form_Date = nullptr;
    Form_Hoz_poezd = nullptr;
    form1.SettingsWindow = nullptr;
    delete Form_Fon;
    Form_Fon = nullptr;
    Form_Nastr = nullptr;
    Form_Manip = nullptr;
    Form1 = nullptr;
    return rc;
}

}  // namespace dnc

#pragma once
// The main window: the mimic diagram, the clock and the main menu.
#include <QMainWindow>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <vector>

class QLabel;
class QMenu;

namespace dnc {

struct MenuLayout;

// The secondary windows the shell brings forward, focuses and routes the wheel to. Each window
// puts itself here when it is made; an empty slot is a window that does not exist.
struct SecondaryWindows {
    QPointer<QWidget> Form_Nomer, Form_Hoz_poezd, Form_Zadan_DSP, Form_Zadan_Mash, Form_Spravka,
        Form_GDP, Form_Speed, Form_GID, Form_GID_dop;
};
extern SecondaryWindows Secondaries;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Loads the model; a data error leaves Osh_Dannyh at 1.
    void FormCreate();
    // Starts the clock: the 1-ms timer that drives the model.
    void StartClock();
    // The timer event, guarded: a failure is reported and the program runs on.
    static void Timer1Event();

    // A press on the diagram at p (diagram pixels); global is the pointer on the screen.
    void Image_mnemMouseDown(Qt::MouseButton b, QPoint p, QPoint global);
    void Image_mnemMouseUp();
    // The edge rules of the pointer on the diagram (diagram pixels): the keypad at the left
    // edge, the menu at the top; other windows call it with a fixed point to put menu and
    // keypad away.
    void Image_mnemMouseMove(int x, int y);

    // Jump-scrolling of the diagram; each does nothing without its scroll bar.
    void ActionUpExecute();
    void ActionDownExecute();
    void ActionLeftExecute();
    void ActionRightExecute();

    void N_NastrClick();
    void N18Click();  // the About box
    void N_MinimizeClick();
    void N_CloseClick();

    // The settings' "keep the main menu": attaches (true) or detaches the menu for good,
    // growing or shrinking a bordered window by the bar's height.
    void KeepMenuShown(bool on);
    // Brings the next open secondary window forward (flag 1: not the report window).
    void ActiveSpravka_GID_GDP(int flag);

    bool MenuShown() const;
    bool HasFrame() const;  // the window has its border and caption

    QLabel* Label_pause = nullptr;
    QLabel* Label1 = nullptr;  // the two spare labels, hidden
    QLabel* Label2 = nullptr;
    // The main menu's items, made with the window; the diagram build decides what each shows.
    QAction *N_GID = nullptr, *N_GID_dop = nullptr, *N_NGDP = nullptr, *N_Spravka = nullptr,
            *N_Sformirovat = nullptr, *N_Nastr = nullptr, *N_Help = nullptr, *N18 = nullptr,
            *N_Pustoi = nullptr, *N_Minimize = nullptr, *N_Close = nullptr;
    QAction *Menu_I1 = nullptr, *Menu_I2 = nullptr, *Menu_I3 = nullptr, *N38 = nullptr,
            *N_Sostav_Rechport = nullptr, *N_Form_hoz_poezd = nullptr;
    // Shows, enables and captions the items as m says; the spacer of a captionless window
    // takes what the bar leaves of clientWidth.
    void applyMenu(const MenuLayout& m, int clientWidth);

    QMenu* PopupMenu_IYa_Pokach = nullptr;
    QMenu* PopupMenu_Rechport = nullptr;
    QWidget* SettingsWindow = nullptr;  // the settings window, shown by N_Nastr

protected:
    bool eventFilter(QObject* obj, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void FormActivate();
    void CreateMenu();
    void ShowMenu(bool on);
    bool AppMessage(QEvent* e);
    QTimer Timer1;
    std::vector<QPointer<QWidget>> minimized_;  // windows minimized together with this one
};

extern TForm1* Form1;

}  // namespace dnc

#pragma once
// The main window: the mimic diagram, the clock and the main menu.
#include <QMainWindow>
#include <QTimer>

class QLabel;

namespace dnc {

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Loads the model; a data error leaves Osh_Dannyh at 1.
    void FormCreate();
    // Starts the clock: the 1-ms timer that drives the model.
    void PuskChasov();
    // The timer event, guarded: a failure is reported and the program runs on.
    static void Timer1Event();

    // The edge rules of the pointer on the diagram (diagram pixels): the keypad at the left
    // edge; other windows call it with a fixed point to put menu and keypad away.
    void Image_mnemMouseMove(int x, int y);
    void N18Click();  // the About box

    QLabel* Label_pause = nullptr;

protected:
    bool eventFilter(QObject* obj, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void FormActivate();
    QTimer Timer1;
};

extern TForm1* Form1;

}  // namespace dnc

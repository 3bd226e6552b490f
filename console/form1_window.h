#pragma once
// The main window: the mimic diagram, the clock and the main menu.
#include <QMainWindow>

namespace dnc {

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);

    // Loads the model; a data error leaves Osh_Dannyh at 1.
    void FormCreate();

protected:
    void closeEvent(QCloseEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void FormActivate();
};

extern TForm1* Form1;

}  // namespace dnc

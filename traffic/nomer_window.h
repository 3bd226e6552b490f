#pragma once
// The train number dialog on screen: the question, the proposed number with its range, OK and
// "Закрыть". Enter is OK, Esc closes without a number, Tab and the grave key toggle the graphs.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace dnc {

struct TForm_Nomer;

class NumberDialogWindow : public QDialog {
    Q_OBJECT
public:
    NumberDialogWindow(TForm_Nomer& model, QWidget* parent = nullptr);
    ~NumberDialogWindow() override;
    // Modal; the clock runs on meanwhile.
    void ShowModal();
    void Button_OKClick();

    QLabel* Label_Text = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Edit_Nom = nullptr;
    QLabel* Label_Diapazon = nullptr;
    QPushButton* Button_OK = nullptr;
    QPushButton* Button_Close = nullptr;

protected:
    bool eventFilter(QObject* obj, QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void done(int r) override;

private:
    TForm_Nomer& model_;
};

}  // namespace dnc

#pragma once
// The date dialog of a fresh start: the model day and month before the clock runs.
#include <QDialog>

class QComboBox;
class QKeyEvent;
class QLineEdit;
class QPushButton;

namespace dnc {

class TForm_Date : public QDialog {
    Q_OBJECT
public:
    explicit TForm_Date(QWidget* parent = nullptr);
    // Shown modally; the model runs on meanwhile when the clock is running.
    void ShowModal();
    void Button1Click();
    // The month chosen from the list 1..12, 0 when none was chosen or a text was typed.
    int SelectedMonth() const { return selectedMonth_; }

    QLineEdit* Edit_Den = nullptr;
    QComboBox* ComboBox_Mes = nullptr;
    QPushButton* Button1 = nullptr;

protected:
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* e) override;

private:
    int selectedMonth_ = 0;
    bool enterVPole_ = false;  // Enter is being handled in the month box's text
};

extern TForm_Date* Form_Date;

}  // namespace dnc

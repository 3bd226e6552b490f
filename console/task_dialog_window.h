#pragma once
// The duty-officer task dialog on screen: the choices, the track buttons, the side panel, the
// list of current tasks and its three buttons, all shown from the model's state.
#include <vector>

#include "console/order_dialog_window.h"

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;

namespace dnc {

class TaskDialogWindow : public OrderDialogWindow {
    Q_OBJECT
public:
    explicit TaskDialogWindow(QWidget* parent = nullptr);
    // Makes the track buttons of the loaded stations (after the model's FormCreate).
    void FormCreate();
    // Shows the model's state; re-centres when the width changed.
    void Refresh();
    void ShowDialog();

    QRadioButton* RadioButtonPriemCh = nullptr;
    QRadioButton* RadioButtonOtprCh = nullptr;
    QRadioButton* RadioButtonProhCh = nullptr;
    QRadioButton* RadioButtonPriemNCh = nullptr;
    QRadioButton* RadioButtonOtprNCh = nullptr;
    QRadioButton* RadioButtonProhNCh = nullptr;
    QRadioButton* RadioButtonDop = nullptr;
    QComboBox* ComboBoxDop = nullptr;
    QWidget* Panel_Put = nullptr;
    QWidget* Panel_Stor = nullptr;
    QRadioButton* RadioButtonStor1 = nullptr;
    QRadioButton* RadioButtonStor2 = nullptr;
    std::vector<QRadioButton*> RB_Put;
    QFrame* Bevel1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* ButtonOtmena = nullptr;
    QPushButton* ButtonOk = nullptr;
    QPushButton* ButtonClose = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    int s(int x) const;
    void place();
    std::vector<QRadioButton*> choices_;
    int shownWidth_ = 0;
    bool refreshing_ = false;
};

extern TaskDialogWindow* Task_Dialog_Window;

}  // namespace dnc

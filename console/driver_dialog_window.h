#pragma once
// The driver command dialog on screen: the trains near the station, the order "Тех. стоянка
// отменяется. Переносится на" with its station list, OK and "Закрыть".
#include "console/order_dialog_window.h"

class QComboBox;
class QListWidget;
class QPushButton;
class QRadioButton;
class QWidget;

namespace dnc {

class DriverDialogWindow : public OrderDialogWindow {
    Q_OBJECT
public:
    explicit DriverDialogWindow(QWidget* parent = nullptr);
    void FormCreate();
    // Shows the model's state.
    void Refresh();
    void ShowDialog();

    QRadioButton* RadioButton_Poezd = nullptr;
    QListWidget* ListBox_Poezd = nullptr;
    QRadioButton* RadioButton_Man = nullptr;
    QListWidget* ListBox_Man = nullptr;
    QWidget* Panel_Poezd = nullptr;
    QRadioButton* RadioButton_TS_Otmena = nullptr;
    QComboBox* ComboBox_Stanz = nullptr;
    QWidget* Panel_Man = nullptr;
    QRadioButton* RadioButton_Otcepka_Loka = nullptr;
    QPushButton* Button_OK = nullptr;
    QPushButton* Button_Close = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool refreshing_ = false;
};

extern DriverDialogWindow* Driver_Dialog_Window;

}  // namespace dnc

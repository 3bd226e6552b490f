#pragma once
// The destination chooser's window: the model's buttons as radio buttons over a panel with "ОК".
#include <QDialog>
#include <vector>

class QPushButton;
class QRadioButton;
class QWidget;

namespace dnc {

struct TForm_Stanz_Nazn;

class DestinationChooserWindow : public QDialog {
    Q_OBJECT
public:
    DestinationChooserWindow(TForm_Stanz_Nazn& model, QWidget* parent = nullptr);
    // Modal; the clock runs on meanwhile. The model's Tag holds the answer.
    void ShowModal();
    void Button_OKClick();

    QWidget* Panel1 = nullptr;
    QPushButton* Button_OK = nullptr;
    std::vector<QRadioButton*> RB_Stanz;

private:
    TForm_Stanz_Nazn& model_;
};

}  // namespace dnc

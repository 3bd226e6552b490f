#pragma once
// The maintenance train dialog "Сформировать": a motor trolley from a forming station to a
// destination with up to three work points.
#include <QWidget>
#include <array>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace dnc {

class TForm_Hoz_poezd : public QWidget {
    Q_OBJECT
public:
    explicit TForm_Hoz_poezd(QWidget* parent = nullptr);
    // Fills both lists from the station list (the forming list in variant 1 only).
    void FormCreate();
    void Button_OkClick();
    // Both lists lose their choice and the nine edits are emptied.
    void OchistkaPolei();

    QComboBox* ComboBox_Stanz_form = nullptr;
    QComboBox* ComboBox_Stanz_nazn = nullptr;
    std::array<QLineEdit*, 3> Edit_km{}, Edit_pk{}, Edit_min{};
    QLineEdit* Edit_Wagons = nullptr;    // the disabled wagon count
    QLineEdit* Edit_Platforms = nullptr; // the disabled platform count
    QRadioButton* RadioButton_Drez = nullptr;
    QPushButton* Button_Ok = nullptr;
    QPushButton* Button_Close = nullptr;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
};

extern TForm_Hoz_poezd* Form_Hoz_poezd;

}  // namespace dnc

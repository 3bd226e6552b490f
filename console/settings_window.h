#pragma once
// The settings window: five tabs over the settings record; Kavo.ini is written at every hide.
#include <QWidget>

class QCheckBox;
class QLabel;
class QSlider;
class QSpinBox;
class QTabWidget;

namespace dnc {

class TForm_Nastr : public QWidget {
    Q_OBJECT
public:
    explicit TForm_Nastr(QWidget* parent = nullptr);
    // Creation: reads Kavo.ini from iniPath into the record and the controls; the window is
    // then of a fixed size. Writes go to writePath when one is given.
    void FormCreate(const std::string& iniPath, const std::string& writePath = {});
    // Puts the record's values into the controls; of their change handlers only those that
    // update the window itself run (the brightness and view size labels).
    void FromSettings();
    void Line_Vrem_Shir();
    void Palitra_Line_Vrem();

    QTabWidget* PageControl1 = nullptr;
    QLabel* Label_View_Size = nullptr;
    QLabel* Label_Brightness = nullptr;
    QLabel* Image_Time_Line = nullptr;  // the preview of the graphs' time line

    QCheckBox* checkBox(const char* name) const;
    QSpinBox* spinBox(const char* name) const;

protected:
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void applyPalette();
    void viewSize();
    void showBrightness(int percent);
    bool filling_ = false;
};

extern TForm_Nastr* Form_Nastr;

}  // namespace dnc

#pragma once
// The report window: one read-only fixed-pitch text showing the last report asked for.
#include <QWidget>

class QPlainTextEdit;

namespace dnc {

struct ReportText;

class TForm_Spravka : public QWidget {
    Q_OBJECT
public:
    explicit TForm_Spravka(QWidget* parent = nullptr);
    ~TForm_Spravka() override;

    // The common frame of every report: hide, size, fill, centre and show.
    void ShowDialog(const ReportText& r);
    QPlainTextEdit* Memo1 = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;
    void hideEvent(QHideEvent* e) override;
};

extern TForm_Spravka* Form_Spravka;

// The report of Alt+F1 .. Alt+F4 (code 1..4).
void ShowReportWindow(uint16_t code);

}  // namespace dnc

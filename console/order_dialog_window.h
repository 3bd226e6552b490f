#pragma once
// What the two order dialogs (the duty officer's tasks and the driver's commands) do alike:
// while one is active the hot keys of the console and Tab are off, a released key clears the
// diagram's hover, and hiding it brings the next open window forward.
#include <QDialog>

namespace dnc {

class OrderDialogWindow : public QDialog {
public:
    explicit OrderDialogWindow(QWidget* parent = nullptr) : QDialog(parent) {}

protected:
    void keyReleaseEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;
    void hideEvent(QHideEvent* e) override;
};

}  // namespace dnc

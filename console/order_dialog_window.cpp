/*
 * Carries out the behaviour shared by the order dialogs through Form1 and the console's actions,
 * and passes each event on to QDialog.
 */
#include "console/order_dialog_window.h"

#include <QHideEvent>
#include <QKeyEvent>

#include "console/form1_window.h"
#include "console/keyboard_map.h"

namespace dnc {

void OrderDialogWindow::keyReleaseEvent(QKeyEvent* e) {
    if (Form1) Form1->Image_mnemMouseMove(100, 100);
    QDialog::keyReleaseEvent(e);
}

void OrderDialogWindow::changeEvent(QEvent* e) {
    if (e->type() == QEvent::ActivationChange) {
        if (isActiveWindow()) {
            OtklNekGorKlav();
            SetActionEnabled("ActionTab", false);
        } else {
            SetActionEnabled("ActionTab", true);
        }
    }
    QDialog::changeEvent(e);
}

void OrderDialogWindow::hideEvent(QHideEvent* e) {
    QDialog::hideEvent(e);
    SetActionEnabled("ActionTab", true);
    // A spontaneous hide comes from the window system, such as minimizing, and brings no other
    // window forward.
    if (!e->spontaneous() && Form1) Form1->ActiveSpravka_GID_GDP(0);
}

}  // namespace dnc

/*
 * Draws the model's station buttons in a fixed-size modal dialog and carries the user's tick back.
 * The constructor copies the captions and ticks once, so the model's list must be filled before
 * the window is made and keep its order until "ОК". Button_OKClick writes the ticks back by
 * position and lets the model derive Tag.
 */
#include "traffic/stanz_nazn_window.h"

#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cmath>

#include "core/errors.h"
#include "platform/qt/qt_platform.h"
#include "traffic/stanz_nazn.h"

namespace dnc {

DestinationChooserWindow::DestinationChooserWindow(TForm_Stanz_Nazn& model, QWidget* parent)
    : QDialog(parent), model_(model) {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QString::fromStdString(model.Caption));
    const double k = logicalDpiX() / 96.0;
    // Sizes are given for 96 dpi: at 120 dpi k is 1.25 and 17 becomes 21.25, so 21.
    const auto sc = [k](int v) { return static_cast<int>(std::nearbyint(v * k)); };
    int pos = 0;
    int widest = sc(TForm_Stanz_Nazn::kButtonWidth);
    for (const DestinationButton& r : model.RB_Stanz) {
        auto* rb = new QRadioButton(QString::fromStdString(r.Caption), this);
        // A name wider than the button in this font widens the button rather than being cut.
        const int bw = std::max(sc(TForm_Stanz_Nazn::kButtonWidth), rb->sizeHint().width());
        widest = std::max(widest, bw);
        rb->setGeometry(sc(TForm_Stanz_Nazn::kButtonLeft), sc(TForm_Stanz_Nazn::ButtonTop(++pos)), bw,
                        sc(TForm_Stanz_Nazn::kButtonHeight));
        rb->setEnabled(r.Enabled);
        rb->setChecked(r.Checked);
        rb->setProperty("Tag", r.Tag);
        RB_Stanz.push_back(rb);
    }
    const int panel_h = sc(41);
    // At 96 dpi 120 + 2 * 24 is just the 168 of kClientWidth, so there a wider name is what widens
    // the window.
    const int w = std::max(sc(TForm_Stanz_Nazn::kClientWidth),
                           widest + 2 * sc(TForm_Stanz_Nazn::kButtonLeft));
    const int top = sc(model.ClientHeightAbovePanel());
    Panel1 = new QWidget(this);
    Panel1->setGeometry(0, top, w, panel_h);
    Button_OK = new QPushButton(QStringLiteral("ОК"), Panel1);
    const int bw = sc(75), bh = sc(25);
    Button_OK->setGeometry(static_cast<int>(std::nearbyint(w / 2.0 - bw / 2.0)), (panel_h - bh) / 2, bw, bh);
    Button_OK->setDefault(true);
    connect(Button_OK, &QPushButton::clicked, this, &DestinationChooserWindow::Button_OKClick);
    setFixedSize(w, top + panel_h);
}

void DestinationChooserWindow::Button_OKClick() {
    // The ticks go to the model first, because its Button_OKClick reads them there.
    for (size_t i = 0; i < RB_Stanz.size() && i < model_.RB_Stanz.size(); ++i)
        model_.RB_Stanz[i].Checked = RB_Stanz[i]->isChecked();
    GuardEvent([this] { model_.Button_OKClick(); });
    accept();
}

void DestinationChooserWindow::ShowModal() {
    // Closing without "ОК" must leave 0, not an earlier answer.
    model_.Tag = 0;
    platform::qt::ModalTickGuard guard;
    exec();
}

}  // namespace dnc

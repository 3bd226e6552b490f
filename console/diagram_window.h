#pragma once
// The diagram in the main window: a widget showing the diagram and clock pictures, the scroll
// area around it, the black filler window of the second monitor and the window geometry the
// build computes.
#include <QScrollArea>
#include <QWidget>

#include "console/diagram.h"

class QMainWindow;
class QLabel;
class QScrollArea;

namespace dnc {

// Image_mnem with Image_Clock standing on it; repainted whenever the model paints.
class DiagramImage : public QWidget {
    Q_OBJECT
public:
    explicit DiagramImage(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    // The diagram and the clock as one picture, as the window shows them.
    QImage picture() const;

protected:
    void paintEvent(QPaintEvent* e) override;
    // Diagram pixels go to the main window's shell (Form1).
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
};

// The scroll box around the diagram. While the auto-shown menu stands over the diagram, the
// view reaches up under the menu bar by its height, so the diagram does not move on the screen.
class DiagramScrollBox : public QScrollArea {
    Q_OBJECT
public:
    explicit DiagramScrollBox(QWidget* parent = nullptr);
    void PodMenu(int height);  // 0: the view starts below the menu bar again

protected:
    // The wheel scrolls only by the shell's rule (TForm1::AppMessage), never by itself.
    void wheelEvent(QWheelEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* e) override;
};

// The black borderless window above the diagram on the second monitor.
class FillerWindow : public QWidget {
    Q_OBJECT
public:
    explicit FillerWindow(QWidget* parent = nullptr);
};

extern DiagramImage* DiagramImageWindow;
extern FillerWindow* Form_Fon;
extern DiagramScrollBox* ScrollBox_mnem;

// The screen as the build sees it.
Screen ScreenOfQt(const QMainWindow& form);

class TForm1;

// Puts the diagram widget (in a scroll area) into the form and the pause label on it.
void SetUpDiagram(TForm1& form, QLabel* label_pause);
// Builds the diagram and applies what the build decided: size, place, border, scroll bars, the
// filler window, the menu items; then the palette and the restored lamps.
void PaintDiagramWindow(TForm1& form, QLabel* label_pause);
// Repaints the diagram widget (the model painted).
void RefreshDiagram();

}  // namespace dnc

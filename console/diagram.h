#pragma once
// The mimic diagram: one 4-bit picture built once from Kavo.bmp and the glyph strip, with the
// station fragments, plates, names, numbers, indicator strips and hauls, and every lamp's place
// and shape. Afterwards only the lamp painter draws into it.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/bitmap.h"

namespace dnc {

extern platform::Bitmap Image_mnem;   // the diagram; Canvas_mnem points at it once built
extern platform::Bitmap Image_Fragm;  // Kavo.bmp as loaded
extern uint8_t Nom_Monitor;           // monitor the main window stands on, 0 or 1
extern int32_t Vis_Menu;              // height of a menu bar
extern int32_t DiagramView;              // the view the diagram was built for (1..)
extern int32_t ClockLeft, ClockTop; // place of the clock picture on the diagram

// ---- Window geometry ----

struct TMonitor {
    int32_t width = 0, height = 0;
};

// What the screen offers: the monitors in system order and the frame metrics of a bordered
// window (sizing frame on each side, caption height) and the menu bar height.
struct Screen {
    std::vector<TMonitor> monitors;
    int32_t frame = 4;       // SM_CXFRAME
    int32_t caption = 23;  // caption of a bordered window
    int32_t menuHeight = 20;   // SM_CYMENU
};

struct DiagramWindowGeometry {
    uint8_t monitorIndex = 0;
    bool frame = true;                 // border and caption
    bool scrollHorizontal = false;        // horizontal scroll bar
    bool scrollVertical = false;
    int32_t left = 0, top = 0;         // outer frame
    int32_t width = 0, height = 0;   // outer size, the menu included when it stays
    int32_t clientWidth = 0, clientHeight = 0;  // the diagram's part of the window
    bool filler = false;                  // the black filler window above, on the second monitor
    int32_t fillerLeft = 0, fillerTop = 0, fillerWidth = 0, fillerHeight = 0;
    bool menuAlwaysShown = false;      // the main menu stays shown
};

// The main window's place and size for a diagram of w x h pixels (h the view's second value
// less one) on the screen e.
DiagramWindowGeometry ComputeWindowGeometry(int32_t W, int32_t H, const Screen& e, bool noCaption,
                                   bool keepMenuShown);

// The pause label's left edge: centred under the clock.
int32_t PauseLabelLeft(int32_t clockLeft, int32_t clockWidth, int32_t labelWidth);
int32_t PauseLabelTop(int32_t clockTop, int32_t clockHeight);

// The place of the main window's two spare labels Label1 and Label2 on the diagram of the view given by kind
// for data-set variant var; left is the form's own unless a view moves it.
struct LabelPlacement {
    int32_t left = 0;
    int32_t top1 = 0, top2 = 0;
};
constexpr int32_t LabelsLeft = 10;  // the labels' left edge as the form has it
LabelPlacement LabelPlace(int32_t var, int32_t kind);

// How many spaces the spacer of a captionless window's menu gets so that "Свернуть" and
// "Закрыть" stand at the right end of a one-line bar: computed, never searched for.
int32_t SeparatorSpaceCount(int32_t barWidth, int32_t itemsWidth,
                                int32_t spaceWidth);

// ---- Menu items the build sets ----

struct MenuItemLayout {
    bool visible = true;
    bool available = true;
    std::string caption;  // empty: the form's own caption
};
struct MenuLayout {
    MenuItemLayout N_GID_dop, N_Spravka, N_Sformirovat, N_Nastr;
    MenuItemLayout Menu_I1, Menu_I2, Menu_I3;
    MenuItemLayout N_Sostav_Rechport, N_Form_hoz_poezd, N38;
    MenuItemLayout N_Pustoi, N_Minimize, N_Close;
};
extern MenuLayout DiagramMenu;

// The menu for variant var, with or without a second station list, bordered or not.
MenuLayout ComputeMenu(int32_t var, bool secondGidEnabled, bool frame);

// ---- Building ----

// Copies the strip rectangle x1..x2, y1..y2 with its top-left at (dx, dy); a lamp other than 0
// gets the place of the strip anchor (lx, ly) and shape 11.
void KopirSprait(int x1, int y1, int x2, int y2, int dx, int dy, uint16_t lamp, int lx, int ly);

// Gives a lamp its place and shape. Places outside 1..65535 leave the lamp unplaced, as does a
// lamp number beyond the lamp list.
void SetLampPlace(uint32_t lamp, int x, int y, int form);

// A plate name measured (mode 0) or drawn (mode 1) in the strip's font, for a plate centred on
// x0 with its name field at row y and measured width wn. The result is 1 plus the glyph widths up
// to the first character outside the font; at such a character the data error is shown when
// report is true and Osh_Dannyh is set.
int32_t ProrisNazvLP(const std::string& name, int mode, int x0, int y, int32_t wn, bool report);

// Builds the whole diagram for the view in the settings and the screen e: fragments, lamps,
// plates, hauls, the clock's place, the window geometry and the menu state. Returns the
// geometry for the window to apply. Loads Kavo.bmp from the current folder.
DiagramWindowGeometry ProrisMnemoshemi(const Screen& e);
// The same with a picture already loaded (tests).
DiagramWindowGeometry ProrisMnemoshemi(const Screen& e, const platform::Bitmap& kavo);

// Paints every lamp whose colour code is not 0 (after a build and the palette).
void RepaintLamps();

// Applies the palette of the settings (background, brightness) to the diagram picture.
void ApplyDiagramPalette();

void ResetDiagram();

}  // namespace dnc

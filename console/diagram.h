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
extern int32_t Mnem_Vid;              // the view the diagram was built for (1..)
extern int32_t Chasy_Left, Chasy_Top; // place of the clock picture on the diagram

// ---- Window geometry ----

struct TMonitor {
    int32_t width = 0, height = 0;
};

// What the screen offers: the monitors in system order and the frame metrics of a bordered
// window (sizing frame on each side, caption height) and the menu bar height.
struct TEkran {
    std::vector<TMonitor> monitory;
    int32_t ramka = 4;       // SM_CXFRAME
    int32_t zagolovok = 23;  // caption of a bordered window
    int32_t vis_menu = 20;   // SM_CYMENU
};

struct TGeometriyaOkna {
    uint8_t nom_monitor = 0;
    bool ramka = true;                 // border and caption
    bool prokrutka_gor = false;        // horizontal scroll bar
    bool prokrutka_vert = false;
    int32_t left = 0, top = 0;         // outer frame
    int32_t width = 0, height = 0;   // outer size, the menu included when it stays
    int32_t client_shirina = 0, client_vysota = 0;  // the diagram's part of the window
    bool fon = false;                  // the black filler window above, on the second monitor
    int32_t fon_left = 0, fon_top = 0, fon_shirina = 0, fon_vysota = 0;
    bool menu_postoyanno = false;      // the main menu stays shown
};

// The main window's place and size for a diagram of w x h pixels (h the view's second value
// less one) on the screen e.
TGeometriyaOkna VichGeometriyuOkna(int32_t w, int32_t h, const TEkran& e, bool bez_zagol,
                                   bool ne_skrivat_menu);

// The pause label's left edge: centred under the clock.
int32_t LeftMetkiPauzy(int32_t chasy_left, int32_t chasy_shirina, int32_t metka_shirina);
int32_t TopMetkiPauzy(int32_t chasy_top, int32_t chasy_vysota);

// The place of the main window's two spare labels Label1 and Label2 on the diagram of view vid
// for data-set variant var; left is the form's own unless a view moves it.
struct TMestoMetok {
    int32_t left = 0;
    int32_t top1 = 0, top2 = 0;
};
constexpr int32_t Left_Metok = 10;  // the labels' left edge as the form has it
TMestoMetok MestoMetok(int32_t var, int32_t vid);

// How many spaces the spacer of a captionless window's menu gets so that "Свернуть" and
// "Закрыть" stand at the right end of a one-line bar: computed, never searched for.
int32_t KolProbelovRazdelitelya(int32_t shirina_bara, int32_t shirina_punktov,
                                int32_t shirina_probela);

// ---- Menu items the build sets ----

struct TPunktMenu {
    bool vidim = true;
    bool dostupen = true;
    std::string zagolovok;  // empty: the form's own caption
};
struct TMenuMnem {
    TPunktMenu N_GID_dop, N_Spravka, N_Sformirovat, N_Nastr;
    TPunktMenu Menu_I1, Menu_I2, Menu_I3;
    TPunktMenu N_Sostav_Rechport, N_Form_hoz_poezd, N38;
    TPunktMenu N_Pustoi, N_Minimize, N_Close;
};
extern TMenuMnem Menu_Mnem;

// The menu for variant var, with or without a second station list, bordered or not.
TMenuMnem VichMenu(int32_t var, bool n_gid_dop_dostupen, bool ramka);

// ---- Building ----

// Copies the strip rectangle x1..x2, y1..y2 with its top-left at (dx, dy); a lamp other than 0
// gets the place of the strip anchor (lx, ly) and shape 11.
void KopirSprait(int x1, int y1, int x2, int y2, int dx, int dy, uint16_t lamp, int lx, int ly);

// Gives a lamp its place and shape. Places outside 1..65535 leave the lamp unplaced, as does a
// lamp number beyond the lamp list.
void UstMestoLampy(uint32_t lamp, int x, int y, int forma);

// A plate name measured (rejim 0) or drawn (rejim 1) in the strip's font, for a plate centred on
// x0 with its name field at row y and measured width wn. The result is 1 plus the glyph widths up
// to the first character outside the font; at such a character the data error is shown when
// soobshat is true and Osh_Dannyh is set.
int32_t ProrisNazvLP(const std::string& imya, int rejim, int x0, int y, int32_t wn, bool soobshat);

// Builds the whole diagram for the view in the settings and the screen e: fragments, lamps,
// plates, hauls, the clock's place, the window geometry and the menu state. Returns the
// geometry for the window to apply. Loads Kavo.bmp from the current folder.
TGeometriyaOkna ProrisMnemoshemi(const TEkran& e);
// The same with a picture already loaded (tests).
TGeometriyaOkna ProrisMnemoshemi(const TEkran& e, const platform::Bitmap& kavo);

// Paints every lamp whose colour code is not 0 (after a build and the palette).
void PerekrasitLampy();

// Applies the palette of the settings (background, brightness) to the diagram picture.
void ApplyDiagramPalette();

void ResetDiagram();

}  // namespace dnc

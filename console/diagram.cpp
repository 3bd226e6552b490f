/*
 * Builds the mimic diagram as a bitmap and works out the window, label and menu layout that goes
 * with it. ProrisMnemoshemi settles the view and the geometry, makes a fresh Image_mnem, paints
 * the stations and then the hauls, and leaves the menu in DiagramMenu for the window to apply. A
 * station takes its piece from Image_Fragm and its plate parts from Image_Zagr, and gives its
 * lamps their places on the way. Lamp colours are not part of the build, so RepaintLamps has to
 * follow it.
 */
#include "console/diagram.h"

#include <cmath>

#include "core/clock_picture.h"
#include "console/glyph_strip.h"
#include "console/haul_drawing.h"
#include "core/palette.h"
#include "core/settings.h"
#include "core/clock.h"
#include "core/data_file.h"
#include "core/lamps.h"
#include "core/layout.h"
#include "core/program.h"
#include "core/text.h"
#include "platform/codepage.h"
#include "platform/messages.h"
#include "platform/window_hooks.h"

namespace dnc {

platform::Bitmap Image_mnem;
platform::Bitmap Image_Fragm;
uint8_t Nom_Monitor = 0;
int32_t Vis_Menu = 0;
int32_t DiagramView = 1;
int32_t ClockLeft = 0, ClockTop = 0;
MenuLayout DiagramMenu;

namespace {

int32_t roundToInt(double x) { return static_cast<int32_t>(std::nearbyint(x)); }
// The two halves of a width add up to it again: for 5, halfDown rounds 2.4 to 2 and halfUp rounds
// 2.6 to 3; for 4 both give 2. The 0.1 keeps the value off exact halves, which nearbyint would
// normally round to the even number.
int32_t halfDown(int32_t x) { return roundToInt(x / 2.0 - 0.1); }
int32_t halfUp(int32_t x) { return roundToInt(x / 2.0 + 0.1); }

}  // namespace

// ---- Window geometry ----

DiagramWindowGeometry ComputeWindowGeometry(int32_t W, int32_t H, const Screen& e, bool noCaption,
                                   bool keepMenuShown) {
    DiagramWindowGeometry g;
    const std::vector<TMonitor>& m = e.monitors;
    if (m.size() > 1 && m[0].width == 1920 && m[0].height == 1080 && m[1].width == 1920 &&
        m[1].height == 1080)
        g.monitorIndex = 1;
    const TMonitor mon = m.size() > g.monitorIndex ? m[g.monitorIndex] : TMonitor{W, H + 1};
    const int32_t MW = mon.width, MH = mon.height;

    g.frame = !((MW == W && MH == H + 1) || noCaption);
    const int32_t dw = g.frame ? 2 * e.frame : 0;
    const int32_t dh = g.frame ? 2 * e.frame + e.caption : 0;

    if (MW < W) {
        g.scrollHorizontal = true;
        g.width = MW;
    } else {
        g.width = W + dw;
        // Centres the diagram: 1024 on 1920 gives left 448. At an exact fit the side border goes
        // off the screen instead.
        if (MW > W) g.left = roundToInt((MW - W) / 2.0);
        else if (g.frame) g.left = -e.frame;
        if (g.monitorIndex == 1) g.left += m[0].width;
    }

    if (MH < H + 1) {
        g.scrollVertical = true;
        g.height = MH;
    } else if (g.frame && MH == H + 1) {
        g.height = MH;
    } else {
        g.height = H + dh;
        if (g.monitorIndex == 1) {
            // On the second monitor the window stands at the bottom with its lower border off the
            // screen: MH 1080, H 933, frame 4 and caption 23 give height 964, top 120 and a filler
            // of 116 rows.
            g.top = MH - g.height + (g.frame ? e.frame : 0);
            g.filler = true;
            g.fillerLeft = 1920;
            g.fillerTop = 0;
            g.fillerWidth = 1920;
            g.fillerHeight = MH - g.height;
        }
    }

    if (keepMenuShown && g.frame) {
        g.menuAlwaysShown = true;
        // The menu adds height only where the window has not already taken all of the monitor's.
        if (!g.scrollVertical && MH > H + 1) g.height += e.menuHeight;
    }
    g.clientWidth = g.width - dw;
    g.clientHeight = g.height - dh - (g.menuAlwaysShown ? e.menuHeight : 0);
    return g;
}

int32_t PauseLabelLeft(int32_t clockLeft, int32_t clockWidth, int32_t labelWidth) {
    return clockLeft + roundToInt(clockWidth / 2.0 - labelWidth / 2.0);
}

int32_t PauseLabelTop(int32_t clockTop, int32_t clockHeight) { return clockTop + clockHeight + 4; }

LabelPlacement LabelPlace(int32_t var, int32_t kind) {
    // The second view of the built-in line is lower (variant 1) or starts further right (variant 2).
    if (var == 1 && kind == 2) return {LabelsLeft, 162, 176};
    if (var == 2 && kind == 2) return {158, 192, 206};
    return {LabelsLeft, 192, 206};
}

int32_t SeparatorSpaceCount(int32_t barWidth, int32_t itemsWidth,
                                int32_t spaceWidth) {
    if (spaceWidth <= 0) return 3;
    int32_t n = (barWidth - itemsWidth) / spaceWidth;
    return n < 0 ? 0 : n;
}

MenuLayout ComputeMenu(int32_t var, bool secondGidEnabled, bool frame) {
    MenuLayout m;
    m.N_GID_dop.visible = secondGidEnabled;
    m.N_GID_dop.available = secondGidEnabled;
    if (var == 2) {
        m.Menu_I1 = {true, false, "по Почекуйке..."};
        m.Menu_I2 = {true, false, "по Сургуту..."};
        m.Menu_I3 = {true, false, "по Куть-Яху..."};
        m.N_Sostav_Rechport.visible = false;
        m.N_Form_hoz_poezd.visible = false;
        m.N38.visible = false;
    } else if (var != 1) {
        // The orders name the built-in line's stations and forming points.
        m.Menu_I1.available = m.Menu_I2.available = m.Menu_I3.available = false;
        m.N_Sostav_Rechport.available = false;
    }
    m.N_Pustoi = {!frame, true, "   "};
    m.N_Minimize = {!frame, true, "Свернуть"};
    m.N_Close = {!frame, true, "Закрыть"};
    return m;
}

// ---- Building ----

void SetLampPlace(uint32_t lamp, int x, int y, int form) {
    if (lamp >= static_cast<uint32_t>(Lamp.Count())) return;
    // f_x and f_y are stored in 16 bits, so a larger value would wrap. A refused call changes
    // nothing: a lamp placed earlier keeps its place.
    if (x <= 0 || y <= 0 || x > 65535 || y > 65535) return;
    TRec_Lamp& l = Lamp.Rec(static_cast<long>(lamp));
    l.f_x = static_cast<uint16_t>(x);
    l.f_y = static_cast<uint16_t>(y);
    l.f_forma = static_cast<uint16_t>(form);
}

void KopirSprait(int x1, int y1, int x2, int y2, int dx, int dy, uint16_t lamp, int lx, int ly) {
    Image_mnem.copyRect(Image_Zagr, x1, y1, x2 - x1 + 1, y2 - y1 + 1, dx, dy);
    // The anchor is given in strip coordinates and moves with the copied rectangle. Lamp 0 means
    // none here, so the first station's plate lamp, number 0, is placed by SetLampPlace directly.
    if (lamp != 0) SetLampPlace(lamp, dx - x1 + lx, dy - y1 + ly, 11);
}

int32_t ProrisNazvLP(const std::string& name, int mode, int x0, int y, int32_t wn, bool report) {
    const std::string title = ZaglavStr(name);
    if (title.empty()) return 1;
    // One byte per letter, so that each byte can be looked up as one glyph.
    const std::string cp = platform::utf8ToCp1251(title);
    int32_t w = 1;
    for (unsigned char c : cp) {
        Glyph g;
        if (!FindGlyph(c, g)) {
            if (report)
                platform::showBox("Ошибка!",
                                  "Ошибка в data.dat, блок DataS_RP_Name_Mnem\r\rнедопустимый символ в названии ЛП (" +
                                      title + ")",
                                  platform::BoxIcon::Error);
            Osh_Dannyh = 1;
            return w;
        }
        // A width wn of 31 at x0 100 puts the first glyph at 100 - 15 + 1 = 86; the 1 is what w
        // starts with.
        if (mode == 1)
            Image_mnem.copyRect(Image_Zagr, g.a, g.y, g.width(), glyphStrip::GlyphHeight,
                                x0 - halfDown(wn) + w, y);
        w += g.width();
    }
    return w;
}

namespace {

// Null when the station has no entry for the current view; paintStation then leaves the station
// out.
const StationView* stationView(const TRec_Stanz& s) {
    if (DiagramView < 1 || static_cast<size_t>(DiagramView) > s.f_vidy.size()) return nullptr;
    return &s.f_vidy[static_cast<size_t>(DiagramView - 1)];
}

void copySprite(const StripPiece& k, int dx, int dy) { KopirSprait(k.x1, k.y1, k.x2, k.y2, dx, dy, 0, 0, 0); }

void paintStation(int i) {
    using namespace glyphStrip;
    const TRec_Stanz& st = Stanz.Rec(i);
    const StationView* v = stationView(st);
    if (!v) return;
    const int X0 = v->f_x, Y0 = v->f_y;

    // Fragment and the lamps that lie in it.
    const int dx = X0 - st.f_baza_x, dy = Y0 - st.f_baza_y;
    Image_mnem.copyRect(Image_Fragm, st.f_fragm_x1, st.f_fragm_y1, st.f_fragm_x2 - st.f_fragm_x1 + 1,
                        st.f_fragm_y2 - st.f_fragm_y1 + 1, st.f_fragm_x1 + dx, st.f_fragm_y1 + dy);
    if (Nach_Data_Graph_Lamp != 0) {
        const size_t n = Nach_Data_Graph_Lamp;
        // The table holds the first lamp number, the count, then x, y and form for each lamp: lamp
        // B + 2 is read from n + 8 to n + 10.
        const uint32_t B = NumberAt(n), C = NumberAt(n + 1);
        for (uint32_t j = 0; j < C; ++j) {
            const int x = NumberAt(n + 2 + 3 * j), y = NumberAt(n + 3 + 3 * j), f = NumberAt(n + 4 + 3 * j);
            if (x == 0 || y == 0) continue;
            // Tested in the background picture's coordinates, before the shift, so a lamp moves
            // with the fragment it lies in.
            if (x < st.f_fragm_x1 || x > st.f_fragm_x2 || y < st.f_fragm_y1 || y > st.f_fragm_y2) continue;
            SetLampPlace(B + j, x + dx, y + dy, f);
        }
    }

    // The interlocking badge.
    if (st.f_smesh_sprait > 0) {
        const int32_t s = st.f_smesh_sprait;
        // Below 1000 the badge goes down by that much; from 1000 on it goes up: 1020 gives -29.
        const int o = s < 1000 ? s : -(s - 1000) - 9;
        copySprite(EcBadge, X0 - 7, Y0 + o);
    }

    // The plate.
    const std::string name = static_cast<size_t>(i - 1) < Mas_Strok.size() ? Mas_Strok[size_t(i - 1)] : "";
    const int Y = Y0 - v->f_vysota - 88;
    // Measured first because the width picks the plate; the name is drawn only after the plate,
    // which would cover it.
    const int32_t Wn = ProrisNazvLP(name, 0, X0, Y, 0, true);
    // Eight lamp numbers per station: three for the plate, then up to five for the strip. Station
    // 3 starts at 16.
    const uint32_t L = 8u * static_cast<uint32_t>(i - 1);
    if (Wn > PlateNameWidth) {
        // The plate's halves move apart around a long name: Wn 101 gives XL = X0 - 69 and XR = X0
        // + 4. The form given to lamp L is the width of the name field.
        const int XL = X0 - halfDown(Wn) - 19;
        const int XR = X0 + halfUp(Wn) - 47;
        copySprite(PlateLeftHalf, XL, Y - 4);
        copySprite(PlateRightHalf, XR, Y - 4);
        SetLampPlace(L, XL + 19, Y, Wn);
        SetLampPlace(L + 1, XL, Y + 3, 11);
        SetLampPlace(L + 2, XR + 55, Y + 3, 11);
    } else {
        const int XL = X0 - 42;
        copySprite(Plate, XL, Y - 4);
        SetLampPlace(L, XL + 19, Y, PlateNameWidth);
        SetLampPlace(L + 1, XL, Y + 3, 11);
        SetLampPlace(L + 2, XL + 74, Y + 3, 11);
    }
    // The measuring pass has reported a bad character already.
    ProrisNazvLP(name, 1, X0, Y, Wn, false);

    // The indicator strip.
    if (st.f_tip != 1) {
        const int w = st.f_tip == 2 ? 84 : 67;
        const int XS = X0 - halfDown(w);
        KopirSprait(IndicatorStrip.x1, IndicatorStrip.y1, IndicatorStrip.x1 + w - 1, IndicatorStrip.y2, XS, Y + 15, 0, 0, 0);
        const int n = st.f_tip / 2 + 3;
        // An f_tip of 0 gives four lamps and 2 gives five; j < 5 keeps a larger type out of the
        // next station's numbers.
        for (int j = 0; j <= n && j < 5; ++j) SetLampPlace(L + 3 + j, XS + 1 + 18 * j, Y + 22, 11);
    }

    // The number, placed from its last digit to its first.
    if (st.f_nomer > 0) {
        const std::string t = std::to_string(st.f_nomer);
        // Each digit is counted with the gap after it and the -1 takes the last gap off: "12"
        // gives 7, so the right edge is X0 + 4.
        int Ln = -1;
        for (char c : t) Ln += c == '1' ? 3 : 5;
        int XE = X0 + halfUp(Ln);
        for (size_t k = t.size(); k-- > 0;) {
            StripPiece z = PlateDigit(t[k] - '0');
            copySprite(z, XE - z.width(), Y - 10);
            XE -= z.width() + 1;
        }
    }

    // The separator above the station.
    if (v->f_razdel == 1) Image_mnem.fillRect(0, Y - 17, Image_mnem.width(), Y - 16, Slot_Grey);
}

}  // namespace

DiagramWindowGeometry ProrisMnemoshemi(const Screen& e, const platform::Bitmap& kavo) {
    DiagramView = Nastr.SpinEdit_Vid;
    // The lower bound comes last: with no views listed, the count 0 is raised to 1.
    if (DiagramView > static_cast<int32_t>(Vid_Res.size())) DiagramView = static_cast<int32_t>(Vid_Res.size());
    if (DiagramView < 1) DiagramView = 1;
    ViewResolution vr{1024, 600, 934};
    if (!Vid_Res.empty()) vr = Vid_Res[static_cast<size_t>(DiagramView - 1)];
    const int W = vr.f_shirina, H = vr.f_vysota - 1;

    DiagramWindowGeometry g = ComputeWindowGeometry(W, H, e, Nastr.CheckBox_Bez_Zagol, Nastr.CheckBox_Ne_skrivat_menu);
    Nom_Monitor = g.monitorIndex;

    Image_Fragm = kavo;
    Image_mnem = platform::Bitmap(W, H < 1 ? 1 : H, platform::PixelFormat::Indexed4);
    if (Image_Fragm.indexed() && Image_Fragm.paletteSize() == 16) Image_mnem.setPalette(Image_Fragm.palette());
    else Image_mnem.setPalette(PaletteForBackground(Colour_InitialBackground));
    Canvas_mnem = &Image_mnem;

    ClockTop = 6;
    ClockLeft = vr.f_x_chasov + 6;

    // The background is the index of one strip pixel, so Image_Zagr has to be loaded before the
    // build.
    Image_mnem.fill(static_cast<uint32_t>(Image_Zagr.index(glyphStrip::BackgroundX, glyphStrip::BackgroundY)));
    for (int i = 1; i < Stanz.Count(); ++i) paintStation(i);
    DrawHauls(Nastr.CheckBox_Vse_Blok_Uch);

    DiagramMenu = ComputeMenu(Var_Dannyh, Stanz2 != nullptr, g.frame);
    Vis_Menu = e.menuHeight;
    platform::windows().diagramChanged();
    return g;
}

DiagramWindowGeometry ProrisMnemoshemi(const Screen& e) {
    return ProrisMnemoshemi(e, platform::Bitmap::loadBmp("Kavo.bmp"));
}

void RepaintLamps() {
    for (int i = 0; i < Lamp.Count(); ++i) {
        const uint8_t z = Lamp.Rec(i).f_zvet;
        // A newly built picture has no lamp colours yet, so each lamp's stored code is set again.
        if (z != 0) UstZvetLamp(static_cast<uint32_t>(i), z);
    }
    platform::windows().diagramChanged();
}

void ApplyDiagramPalette() {
    UstPalitru(Image_mnem.width() > 0 ? &Image_mnem : nullptr);
    platform::windows().diagramChanged();
}

void ResetDiagram() {
    // Only this picture is unhooked; a canvas set elsewhere stays.
    if (Canvas_mnem == &Image_mnem) Canvas_mnem = nullptr;
    Image_mnem = platform::Bitmap();
    Image_Fragm = platform::Bitmap();
    Nom_Monitor = 0;
    Vis_Menu = 0;
    DiagramView = 1;
    ClockLeft = ClockTop = 0;
    DiagramMenu = MenuLayout();
}

}  // namespace dnc

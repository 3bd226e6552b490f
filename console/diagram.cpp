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
int32_t Mnem_Vid = 1;
int32_t Chasy_Left = 0, Chasy_Top = 0;
TMenuMnem Menu_Mnem;

namespace {

int32_t okrugl(double x) { return static_cast<int32_t>(std::nearbyint(x)); }
int32_t polVniz(int32_t x) { return okrugl(x / 2.0 - 0.1); }
int32_t polVverh(int32_t x) { return okrugl(x / 2.0 + 0.1); }

}  // namespace

// ---- Window geometry ----

TGeometriyaOkna VichGeometriyuOkna(int32_t W, int32_t H, const TEkran& e, bool bez_zagol,
                                   bool ne_skrivat_menu) {
    TGeometriyaOkna g;
    const std::vector<TMonitor>& m = e.monitory;
    if (m.size() > 1 && m[0].width == 1920 && m[0].height == 1080 && m[1].width == 1920 &&
        m[1].height == 1080)
        g.nom_monitor = 1;
    const TMonitor mon = m.size() > g.nom_monitor ? m[g.nom_monitor] : TMonitor{W, H + 1};
    const int32_t MW = mon.width, MH = mon.height;

    g.ramka = !((MW == W && MH == H + 1) || bez_zagol);
    const int32_t dw = g.ramka ? 2 * e.ramka : 0;
    const int32_t dh = g.ramka ? 2 * e.ramka + e.zagolovok : 0;

    if (MW < W) {
        g.prokrutka_gor = true;
        g.width = MW;
    } else {
        g.width = W + dw;
        if (MW > W) g.left = okrugl((MW - W) / 2.0);
        else if (g.ramka) g.left = -e.ramka;
        if (g.nom_monitor == 1) g.left += m[0].width;
    }

    if (MH < H + 1) {
        g.prokrutka_vert = true;
        g.height = MH;
    } else if (g.ramka && MH == H + 1) {
        g.height = MH;
    } else {
        g.height = H + dh;
        if (g.nom_monitor == 1) {
            g.top = MH - g.height + (g.ramka ? e.ramka : 0);
            g.fon = true;
            g.fon_left = 1920;
            g.fon_top = 0;
            g.fon_shirina = 1920;
            g.fon_vysota = MH - g.height;
        }
    }

    if (ne_skrivat_menu && g.ramka) {
        g.menu_postoyanno = true;
        if (!g.prokrutka_vert && MH > H + 1) g.height += e.vis_menu;
    }
    g.client_shirina = g.width - dw;
    g.client_vysota = g.height - dh - (g.menu_postoyanno ? e.vis_menu : 0);
    return g;
}

int32_t LeftMetkiPauzy(int32_t chasy_left, int32_t chasy_shirina, int32_t metka_shirina) {
    return chasy_left + okrugl(chasy_shirina / 2.0 - metka_shirina / 2.0);
}

int32_t TopMetkiPauzy(int32_t chasy_top, int32_t chasy_vysota) { return chasy_top + chasy_vysota + 4; }

TMestoMetok MestoMetok(int32_t var, int32_t vid) {
    // The second view of the built-in line is lower (variant 1) or starts further right (variant 2).
    if (var == 1 && vid == 2) return {Left_Metok, 162, 176};
    if (var == 2 && vid == 2) return {158, 192, 206};
    return {Left_Metok, 192, 206};
}

int32_t KolProbelovRazdelitelya(int32_t shirina_bara, int32_t shirina_punktov,
                                int32_t shirina_probela) {
    if (shirina_probela <= 0) return 3;
    int32_t n = (shirina_bara - shirina_punktov) / shirina_probela;
    return n < 0 ? 0 : n;
}

TMenuMnem VichMenu(int32_t var, bool n_gid_dop_dostupen, bool ramka) {
    TMenuMnem m;
    m.N_GID_dop.vidim = n_gid_dop_dostupen;
    m.N_GID_dop.dostupen = n_gid_dop_dostupen;
    if (var == 2) {
        m.Menu_I1 = {true, false, "по Почекуйке..."};
        m.Menu_I2 = {true, false, "по Сургуту..."};
        m.Menu_I3 = {true, false, "по Куть-Яху..."};
        m.N_Sostav_Rechport.vidim = false;
        m.N_Form_hoz_poezd.vidim = false;
        m.N38.vidim = false;
    } else if (var != 1) {
        // The orders name the built-in line's stations and forming points.
        m.Menu_I1.dostupen = m.Menu_I2.dostupen = m.Menu_I3.dostupen = false;
        m.N_Sostav_Rechport.dostupen = false;
    }
    m.N_Pustoi = {!ramka, true, "   "};
    m.N_Minimize = {!ramka, true, "Свернуть"};
    m.N_Close = {!ramka, true, "Закрыть"};
    return m;
}

// ---- Building ----

void UstMestoLampy(uint32_t lamp, int x, int y, int forma) {
    if (lamp >= static_cast<uint32_t>(Lamp.Count())) return;
    if (x <= 0 || y <= 0 || x > 65535 || y > 65535) return;
    TRec_Lamp& l = Lamp.Rec(static_cast<long>(lamp));
    l.f_x = static_cast<uint16_t>(x);
    l.f_y = static_cast<uint16_t>(y);
    l.f_forma = static_cast<uint16_t>(forma);
}

void KopirSprait(int x1, int y1, int x2, int y2, int dx, int dy, uint16_t lamp, int lx, int ly) {
    Image_mnem.copyRect(Image_Zagr, x1, y1, x2 - x1 + 1, y2 - y1 + 1, dx, dy);
    if (lamp != 0) UstMestoLampy(lamp, dx - x1 + lx, dy - y1 + ly, 11);
}

int32_t ProrisNazvLP(const std::string& imya, int rejim, int x0, int y, int32_t wn, bool soobshat) {
    const std::string zagl = ZaglavStr(imya);
    if (zagl.empty()) return 1;
    const std::string cp = platform::utf8ToCp1251(zagl);
    int32_t w = 1;
    for (unsigned char c : cp) {
        Glyph g;
        if (!FindGlyph(c, g)) {
            if (soobshat)
                platform::showBox("Ошибка!",
                                  "Ошибка в data.dat, блок DataS_RP_Name_Mnem\r\rнедопустимый символ в названии ЛП (" +
                                      zagl + ")",
                                  platform::BoxIcon::Error);
            Osh_Dannyh = 1;
            return w;
        }
        if (rejim == 1)
            Image_mnem.copyRect(Image_Zagr, g.a, g.y, g.width(), glyphStrip::GlyphHeight,
                                x0 - polVniz(wn) + w, y);
        w += g.width();
    }
    return w;
}

namespace {

const TRec_Vid_Stanz* vidStanz(const TRec_Stanz& s) {
    if (Mnem_Vid < 1 || static_cast<size_t>(Mnem_Vid) > s.f_vidy.size()) return nullptr;
    return &s.f_vidy[static_cast<size_t>(Mnem_Vid - 1)];
}

void kopir(const StripPiece& k, int dx, int dy) { KopirSprait(k.x1, k.y1, k.x2, k.y2, dx, dy, 0, 0, 0); }

void proris_stanz(int i) {
    using namespace glyphStrip;
    const TRec_Stanz& st = Stanz.Rec(i);
    const TRec_Vid_Stanz* v = vidStanz(st);
    if (!v) return;
    const int X0 = v->f_x, Y0 = v->f_y;

    // Fragment and the lamps that lie in it.
    const int dx = X0 - st.f_baza_x, dy = Y0 - st.f_baza_y;
    Image_mnem.copyRect(Image_Fragm, st.f_fragm_x1, st.f_fragm_y1, st.f_fragm_x2 - st.f_fragm_x1 + 1,
                        st.f_fragm_y2 - st.f_fragm_y1 + 1, st.f_fragm_x1 + dx, st.f_fragm_y1 + dy);
    if (Nach_Data_Graph_Lamp != 0) {
        const size_t n = Nach_Data_Graph_Lamp;
        const uint32_t B = Chislo(n), C = Chislo(n + 1);
        for (uint32_t j = 0; j < C; ++j) {
            const int x = Chislo(n + 2 + 3 * j), y = Chislo(n + 3 + 3 * j), f = Chislo(n + 4 + 3 * j);
            if (x == 0 || y == 0) continue;
            if (x < st.f_fragm_x1 || x > st.f_fragm_x2 || y < st.f_fragm_y1 || y > st.f_fragm_y2) continue;
            UstMestoLampy(B + j, x + dx, y + dy, f);
        }
    }

    // The interlocking badge.
    if (st.f_smesh_sprait > 0) {
        const int32_t s = st.f_smesh_sprait;
        const int o = s < 1000 ? s : -(s - 1000) - 9;
        kopir(EcBadge, X0 - 7, Y0 + o);
    }

    // The plate.
    const std::string imya = static_cast<size_t>(i - 1) < Mas_Strok.size() ? Mas_Strok[size_t(i - 1)] : "";
    const int Y = Y0 - v->f_vysota - 88;
    const int32_t Wn = ProrisNazvLP(imya, 0, X0, Y, 0, true);
    const uint32_t L = 8u * static_cast<uint32_t>(i - 1);
    if (Wn > PlateNameWidth) {
        const int XL = X0 - polVniz(Wn) - 19;
        const int XR = X0 + polVverh(Wn) - 47;
        kopir(PlateLeftHalf, XL, Y - 4);
        kopir(PlateRightHalf, XR, Y - 4);
        UstMestoLampy(L, XL + 19, Y, Wn);
        UstMestoLampy(L + 1, XL, Y + 3, 11);
        UstMestoLampy(L + 2, XR + 55, Y + 3, 11);
    } else {
        const int XL = X0 - 42;
        kopir(Plate, XL, Y - 4);
        UstMestoLampy(L, XL + 19, Y, PlateNameWidth);
        UstMestoLampy(L + 1, XL, Y + 3, 11);
        UstMestoLampy(L + 2, XL + 74, Y + 3, 11);
    }
    // The measuring pass has reported a bad character already.
    ProrisNazvLP(imya, 1, X0, Y, Wn, false);

    // The indicator strip.
    if (st.f_tip != 1) {
        const int w = st.f_tip == 2 ? 84 : 67;
        const int XS = X0 - polVniz(w);
        KopirSprait(IndicatorStrip.x1, IndicatorStrip.y1, IndicatorStrip.x1 + w - 1, IndicatorStrip.y2, XS, Y + 15, 0, 0, 0);
        const int n = st.f_tip / 2 + 3;
        for (int j = 0; j <= n && j < 5; ++j) UstMestoLampy(L + 3 + j, XS + 1 + 18 * j, Y + 22, 11);
    }

    // The number, placed from its last digit to its first.
    if (st.f_nomer > 0) {
        const std::string t = std::to_string(st.f_nomer);
        int Ln = -1;
        for (char c : t) Ln += c == '1' ? 3 : 5;
        int XE = X0 + polVverh(Ln);
        for (size_t k = t.size(); k-- > 0;) {
            StripPiece z = PlateDigit(t[k] - '0');
            kopir(z, XE - z.width(), Y - 10);
            XE -= z.width() + 1;
        }
    }

    // The separator above the station.
    if (v->f_razdel == 1) Image_mnem.fillRect(0, Y - 17, Image_mnem.width(), Y - 16, Slot_Ser);
}

}  // namespace

TGeometriyaOkna ProrisMnemoshemi(const TEkran& e, const platform::Bitmap& kavo) {
    Mnem_Vid = Nastr.SpinEdit_Vid;
    if (Mnem_Vid > static_cast<int32_t>(Vid_Res.size())) Mnem_Vid = static_cast<int32_t>(Vid_Res.size());
    if (Mnem_Vid < 1) Mnem_Vid = 1;
    TRec_Vid_Res vr{1024, 600, 934};
    if (!Vid_Res.empty()) vr = Vid_Res[static_cast<size_t>(Mnem_Vid - 1)];
    const int W = vr.f_shirina, H = vr.f_vysota - 1;

    TGeometriyaOkna g = VichGeometriyuOkna(W, H, e, Nastr.CheckBox_Bez_Zagol, Nastr.CheckBox_Ne_skrivat_menu);
    Nom_Monitor = g.nom_monitor;

    Image_Fragm = kavo;
    Image_mnem = platform::Bitmap(W, H < 1 ? 1 : H, platform::PixelFormat::Indexed4);
    if (Image_Fragm.indexed() && Image_Fragm.paletteSize() == 16) Image_mnem.setPalette(Image_Fragm.palette());
    else Image_mnem.setPalette(PalitraDlyaFona(Zvet_Fona_Ishodny));
    Canvas_mnem = &Image_mnem;

    Chasy_Top = 6;
    Chasy_Left = vr.f_x_chasov + 6;

    Image_mnem.fill(static_cast<uint32_t>(Image_Zagr.index(glyphStrip::BackgroundX, glyphStrip::BackgroundY)));
    for (int i = 1; i < Stanz.Count(); ++i) proris_stanz(i);
    ProrisPeregony(Nastr.CheckBox_Vse_Blok_Uch);

    Menu_Mnem = VichMenu(Var_Dannyh, Stanz2 != nullptr, g.ramka);
    Vis_Menu = e.vis_menu;
    platform::windows().diagramChanged();
    return g;
}

TGeometriyaOkna ProrisMnemoshemi(const TEkran& e) {
    return ProrisMnemoshemi(e, platform::Bitmap::loadBmp("Kavo.bmp"));
}

void PerekrasitLampy() {
    for (int i = 0; i < Lamp.Count(); ++i) {
        const uint8_t z = Lamp.Rec(i).f_zvet;
        if (z != 0) UstZvetLamp(static_cast<uint32_t>(i), z);
    }
    platform::windows().diagramChanged();
}

void ApplyDiagramPalette() {
    UstPalitru(Image_mnem.width() > 0 ? &Image_mnem : nullptr);
    platform::windows().diagramChanged();
}

void ResetDiagram() {
    if (Canvas_mnem == &Image_mnem) Canvas_mnem = nullptr;
    Image_mnem = platform::Bitmap();
    Image_Fragm = platform::Bitmap();
    Nom_Monitor = 0;
    Vis_Menu = 0;
    Mnem_Vid = 1;
    Chasy_Left = Chasy_Top = 0;
    Menu_Mnem = TMenuMnem();
}

}  // namespace dnc

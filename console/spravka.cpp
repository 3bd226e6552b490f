#include "console/spravka.h"

#include <algorithm>
#include <cmath>

#include "core/text.h"
#include "traffic/poezd.h"

namespace dnc {

namespace {

int chars(const std::string& s) {
    int n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

std::string name(uint8_t code) { return code == 0 ? std::string() : NazvStanzPadezh(code, 0); }

std::string pad(const std::string& s, int n) { return DopolnStr(s, " ", n); }

// The number column: " " + the number label, or " ----" without a number.
std::string numberColumn(const TRec_Poezd& p) {
    return p.f_nomer == 0 ? std::string(" ----") : " " + pad(p.f_nomer_str, 4);
}

int len14(uint16_t dm) { return static_cast<int>(std::nearbyint(dm / 140.0)); }

// Height in lines; a report taller than the screen gets a scroll bar and 18 px more width.
void size(TSpravka& r, int lines, int screenHeight) {
    const int m = screenHeight / 17 - 3;
    if (m > 0 && lines > m) {
        r.height = m * 17 + 10;
        r.scrollBar = true;
        r.width += 18;
    } else {
        r.height = lines * 17 + 10;
    }
}

}  // namespace

std::string padRight(const std::string& s, int n) {
    const int c = chars(s);
    return c >= n ? s : s + std::string(static_cast<size_t>(n - c), ' ');
}

std::string firstChars(const std::string& s, int n) {
    size_t i = 0;
    int c = 0;
    while (i < s.size()) {
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) {
            if (c == n) break;
            ++c;
        }
        ++i;
    }
    return s.substr(0, i);
}

TSpravka reportTrains(int screenHeight) {
    TSpravka r;
    r.caption = "Справка по составам";
    r.width = 558;
    r.lines.push_back(" НОМЕР   ВЕС   ДЛИНА   СТ. ФОРМИРОВАНИЯ   СТ. НАЗНАЧЕНИЯ");
    r.lines.push_back(" " + std::string(59, '-'));
    std::vector<const TRec_Poezd*> even, odd;
    for (int i = 0; i < Poezd.Count(); ++i) {
        const TRec_Poezd& p = Poezd.GetItem(i);
        const uint8_t v = p.f_vid;
        if (!((v >= 1 && v <= 4) || v == 6 || v == 17)) continue;
        (p.f_nomer % 2 == 0 ? even : odd).push_back(&p);
    }
    auto byNumber = [](const TRec_Poezd* a, const TRec_Poezd* b) { return SravnNomPoezd(*a, *b) < 0; };
    std::stable_sort(even.begin(), even.end(), byNumber);
    std::stable_sort(odd.begin(), odd.end(), byNumber);
    auto line = [](const TRec_Poezd& p) {
        return firstChars(numberColumn(p) + "     ", 8) + pad(std::to_string(p.f_ves), 4) + "    " +
               pad(std::to_string(len14(p.f_dlina)), 4) + "   " + padRight(name(p.f_st_form), 18) + " " +
               name(p.f_st_nazn);
    };
    for (const TRec_Poezd* p : even) r.lines.push_back(line(*p));
    r.lines.push_back(" --------------------");
    for (const TRec_Poezd* p : odd) r.lines.push_back(line(*p));
    r.lines.push_back(" ====================");
    const int n = Poezd.KolPoezdov(1);
    r.lines.push_back(" Всего на участке: " + std::to_string(n));
    size(r, n + 6, screenHeight);
    return r;
}

TSpravka reportMaintenance(int screenHeight) {
    TSpravka r;
    r.caption = "Справка о хоз. работе";
    r.width = 621;
    r.lines.push_back(" НОМЕР   СТ. ФОРМИРОВАНИЯ   СТ. НАЗНАЧЕНИЯ     МЕСТО         ВРЕМЯ");
    int count = 0, height = 1;
    for (int i = 0; i < Poezd.Count(); ++i) {
        const TRec_Poezd& p = Poezd.GetItem(i);
        if (p.f_vid != 6) continue;
        ++count;
        r.lines.push_back(" " + std::string(66, '-'));
        std::string h = numberColumn(p) + "    " + padRight(name(p.f_st_form), 18) + " " +
                        padRight(name(p.f_st_nazn), 18);
        int own = 0;
        if (p.f_hoz_rab) {
            const TRec_Poezd_Hoz_Rab& w = *p.f_hoz_rab;
            const std::pair<uint16_t, uint8_t> points[3] = {
                {w.f_mesto1, w.f_vrem1}, {w.f_mesto2, w.f_vrem2}, {w.f_mesto3, w.f_vrem3}};
            for (auto [mesto, vrem] : points) {
                if (mesto == 0) continue;
                const int v = mesto + 1;
                r.lines.push_back(padRight(h, 47) + std::to_string(v / 10) + " км " + std::to_string(v % 10) +
                                  " пк" + pad(std::to_string(vrem), 5) + " мин");
                h.clear();
                ++own;
            }
        }
        if (own == 0) {
            r.lines.push_back(h);
            own = 1;
        }
        height += 1 + own;
    }
    r.lines.push_back(" ===================");
    r.lines.push_back(" Всего на участке: " + std::to_string(count));
    size(r, height + 3, screenHeight);
    return r;
}

}  // namespace dnc

/*
 * Builds the picture of the timetable's train threads and answers which time and station lie under
 * a point of it. FormCreate takes the sheet height from Form_GID, then either loads the kept
 * picture or has Form_GID draw the empty sheet and runs Ris_Nit_GDP over the four blocks of
 * Mas_Chisel. Drawing goes through Canvas_GDP, which refers to the Image_GDP object, so a new
 * picture is always assigned into that object. Masshtab_Per is shared with the executed graphs and
 * has to be set before a height is computed.
 */
#include "graphs/gdp.h"

#include <algorithm>
#include <cmath>

#include "core/data_file.h"
#include "core/layout.h"
#include "core/program.h"
#include "core/text.h"
#include "graphs/gid.h"
#include "platform/files.h"
#include "platform/messages.h"

namespace dnc {

TForm_GDP Form_GDP;

namespace {

int nearest(double v) { return static_cast<int>(std::nearbyint(v)); }

// Past the array this gives 65535, the block's end mark, so the thread loop stops at a short
// array.
uint16_t num(size_t i) { return i < Mas_Chisel.size() ? Mas_Chisel[i] : 65535; }

const char* const kFile = "GDP.bmp";
const char* const kAnew = "Нормативный график нарисован заново";

}  // namespace

platform::Colour normativeColour(uint8_t block, uint16_t N) {
    if (block <= 1) return num(LayoutHeader::GraphBackground) == 1 && N > 950 ? 0x00FFFF : 0x0000FF;
    // Both purple limits are excluded, so 4500 is purple while 3500, 4000, 5000 and 5100 fall
    // through to teal.
    if (N > 5100) return 0x008080;
    if (N > 4000 && N < 5000) return 0x800080;
    if (N > 3000) return 0x808000;
    return 0x000000;
}

bool TForm_GDP::FormCreate() {
    created = false;
    rejected_ = false;
    Masshtab_Per = Mas_Chisel.size() > LayoutHeader::GraphScale ? Mas_Chisel[LayoutHeader::GraphScale] : 0;
    // Mode 4 adds up the gaps without track rows, as each station is a single line on this sheet.
    const int32_t h = Form_GID.layoutValue(0, 4);
    if (h > kMaxSheetHeight) return false;  // the executed graph has reported it
    if (platform::fileExists(kFile)) {
        if (std::optional<platform::Bitmap> b =
                LoadSavedPicture(kFile, kSheetWidth, h, platform::PixelFormat::Indexed4, kAnew)) {
            Image_GDP = std::move(*b);
            created = true;
            return true;
        }
        // LoadSavedPicture tries to rename the unfit file, but that can fail and leave it in
        // place. The flag makes mustSave true even then.
        rejected_ = true;
    }
    Image_GDP = platform::Bitmap(kSheetWidth, h, platform::PixelFormat::Indexed4);
    Image_GDP.setPalette(kGraphPalette);
    Form_GID.RisPustGIDiGDP(Image_GDP, 3);
    // Later blocks paint over earlier ones, so passenger threads lie on top of freight.
    for (uint8_t b : {2, 3, 0, 1}) Ris_Nit_GDP(b);
    created = true;
    return true;
}

// A record is the number, up to three further numbers (0 for none), the last station's code M, a
// start mark, an end mark, then triples of station code, arrival and departure as hhmm up to M.
// The next record follows at once, and 65535 in place of a number ends the block.
void TForm_GDP::Ris_Nit_GDP(uint8_t block) {
    Canvas& c = Canvas_GDP;
    c.brush.reset();
    c.penWidth = 2;
    c.penStyle = platform::PenStyle::Solid;
    c.penMode = platform::PenMode::Copy;
    c.font = platform::TextStyle{"MS Sans Serif", platform::pointsToPixels(8), true};
    const bool even = block == 0 || block == 2;
    const bool passenger = block <= 1;
    const bool v1 = Var_Dannyh == 1, v2 = Var_Dannyh == 2;
    const size_t end = Nach_Data_Plan_Form;
    const uint16_t starts[4] = {Nach_Data_Graf_Pass_Ch, Nach_Data_Graf_Pass_N, Nach_Data_Graf_Gruz_Ch,
                                Nach_Data_Graf_Gruz_N};
    auto fail = [] {
        Osh_Dannyh = 1;
        platform::showErrorDialog("Ошибка в блоке данных [Data_Graf] - не найден конец блока");
    };
    // Mode 5 gives the station's single line: 80 for the first station, and lower by the gaps for
    // those after it.
    auto line = [](uint16_t code) { return int(Form_GID.Vich_Visoti(code, 5)); };
    auto pixel = [&](int x, int y) { Image_GDP.setPixel(x, y, c.penColour); };
    // Writes the last digit of the minutes: 1437 gives 7, while 1430 gives nothing because the
    // point lies on a ten-minute line.
    auto digit = [&](uint16_t t, int x, int y) {
        if (t % 10 != 0) c.textOut(x, y, std::to_string(t % 10));
    };
    size_t i = starts[block > 3 ? 3 : block];
    while (num(i) != 65535) {
        // The seven header values and the first station code must lie before the next data block.
        if (i + 7 >= end) return fail();
        const uint16_t N = num(i);
        std::string label = std::to_string(N);
        for (int e = 1; e <= 3; ++e)
            if (num(i + e) != 0) label += "/" + std::to_string(num(i + e));
        const platform::Colour col = normativeColour(block, N);
        const int k = passenger ? 2 : 3;
        c.penColour = col;
        c.fontColour = col;
        const uint16_t M = num(i + 4);
        const uint16_t startMark = num(i + 5), endMark = num(i + 6);
        const int tw = c.textWidth(label);
        size_t j = i + 7;
        // Leading stations that are not on the main list.
        while ((v1 && num(j) > 52) || (v2 && num(j) > 41)) {
            j += 3;
            if (j >= end) return fail();
        }
        uint16_t code = num(j), arr = num(j + 1), dep = num(j + 2);
        int y = line(code);
        // An arrival of 0 means none is given, so the thread starts at the departure.
        int x = timetableX(arr != 0 ? arr : dep);
        c.moveTo(x, y);
        if (startMark == 2) {
            // Even trains run up the sheet, so their lead-in comes from below and the odd ones'
            // from above. With k = 2 the slant is 8 px by 24 px, then a shelf as wide as the label
            // plus 5 px carries the number.
            if (even) {
                c.lineTo(x - 4 * k, y + 12 * k);
                c.lineTo(x - tw - 4 * k - 5, y + 12 * k);
                c.textOut(x - tw - 4 * k - 2, y + 12 * k - 12, label);
            } else {
                c.lineTo(x - 4 * k, y - 12 * k);
                pixel(c.penX, c.penY - 1);
                c.lineTo(x - tw - 4 * k - 5, y - 12 * k);
                c.textOut(x - tw - 4 * k - 2, y - 12 * k - 12, label);
            }
            digit(arr, x + 1, even ? y : y - 13);
        }
        // The number stands at the first point (the departure where there is no arrival).
        if (startMark == 1) c.textOut(x + 2, y - 12, label);
        // The lead-in has moved the pen along the shelf; the thread itself starts at the station.
        c.moveTo(x, y);
        int xd = timetableX(dep);
        bool finished = false;
        if (startMark == 1 || startMark == 2) {
            // A departure left of the arrival means the stop runs over midnight, so it is drawn at
            // both edges. Arrival 2350 is x 2694 and departure 0010 is x 138: with a day of 2592
            // px the line runs to 2730, then from 102 to 138. The limits 2737 and 95 lie 25 px
            // outside the grid.
            if (xd < c.penX) {
                c.lineTo(std::min(xd + kDayWidth, 2737), y);
                c.moveTo(std::max(x - kDayWidth, 95), y);
            }
            pixel(xd, y - 1);
            c.lineTo(xd, y);
        }
        // A record may hold a single station. With end mark 2 the departure is still written
        // below, because the closing shelf starts from it.
        if (code == M && endMark < 2) finished = true;
        if (!finished) {
            digit(dep, xd - 9, even ? y - 13 : y);
            c.moveTo(xd, y);
            if (code == M && endMark == 2) finished = true;
        }
        while (!finished) {
            if (j >= end) return fail();
            j += 3;
            if (j >= end) return fail();
            // An even train leaves the main list here. The rest is skipped up to M, which leaves j
            // where the next record is computed from and takes M's times for the number at the
            // end.
            if (even && ((v1 && num(j) == 53) || (v2 && num(j) > 41))) {
                while (num(j) != M) {
                    j += 3;
                    if (j >= end) return fail();
                }
                arr = num(j + 1);
                dep = num(j + 2);
                break;
            }
            code = num(j);
            arr = num(j + 1);
            dep = num(j + 2);
            const int y1 = line(code);
            int px = c.penX;
            const int py = c.penY;
            const int xa = timetableX(arr != 0 ? arr : dep);
            // The run crosses midnight: it is drawn once towards a point one day to the right,
            // then again from a start moved one day to the left.
            if (xa < px) {
                // The number is written on runs that end at an even station code. Text_s_naklonom
                // puts the pen back, so the lineTo after it still starts at the previous station.
                if (code % 2 == 0) TForm_GID::Text_s_naklonom(c, xa + kDayWidth, y1, px, py, label);
                c.lineTo(xa + kDayWidth, y1);
                px -= kDayWidth;
                c.moveTo(px, py);
            }
            if (code % 2 == 0) TForm_GID::Text_s_naklonom(c, xa, y1, px, py, label);
            c.lineTo(xa, y1);
            // Without an arrival the train passes through, and its departure stands at the same x.
            xd = xa;
            if (arr != 0) {
                digit(arr, xa + 1, even ? y1 : y1 - 13);
                c.moveTo(xa, y1);
                // With end mark 0 the thread stops at the arrival in M, so no standing line is
                // drawn there.
                if (!(code == M && endMark == 0)) {
                    xd = timetableX(dep);
                    if (xd < xa) {
                        pixel(xa, y1 - 1);
                        c.lineTo(std::min(xd + kDayWidth, 2737), y1);
                        c.moveTo(std::max(xa - kDayWidth, 95), y1);
                    }
                    pixel(c.penX, c.penY - 1);
                    c.lineTo(xd, y1);
                }
            }
            if (!(code == M && endMark < 2)) {
                digit(dep, xd - 9, even ? y1 - 13 : y1);
                c.moveTo(xd, y1);
            }
            if (code == M) break;
        }
        // The end, at the pen position of the last station drawn.
        x = c.penX;
        y = c.penY;
        if (endMark == 2) {
            // The closing shelf uses a longer slant than the opening one: 12 px by 36 px for
            // passenger trains.
            const int K = k + 1;
            if (even) {
                c.lineTo(x + 4 * K, y - 12 * K);
                c.lineTo(x + tw + 4 * K + 5, y - 12 * K);
                pixel(x + 4 * K, y - 12 * K - 1);
                c.textOut(x + 4 * K + 2, y - 12 * K - 12, label);
            } else {
                c.lineTo(x + 4 * K, y + 12 * K);
                c.lineTo(x + tw + 4 * K + 5, y + 12 * K);
                c.textOut(x + 4 * K + 2, y + 12 * K - 12, label);
            }
        } else if (endMark == 1) {
            c.textOut(timetableX(arr != 0 ? arr : dep) + 2, y - 12, label);
        }
        // This holds because each way out of the loop above leaves j on the triple of M.
        i = j + 3;
    }
}

// An hour is 108 px and a minute 1.8 px from x = 120. At x = 300 the hour is 1 and the remaining
// 72 px give 40 minutes, so the hint reads "1:40".
std::string TForm_GDP::Podskazka(int x, int y) const {
    if (x < 120) return "";
    const int hour = (x - 120) / 108;
    if (hour >= 24) return "";
    int L = 80;
    for (int i = 1; i < Stanz.Count(); ++i) {
        const TRec_Stanz* s = Stanz.GetItem(i);
        if (!s) continue;
        if (std::abs(L - y) < 10) {
            const int minutes = nearest((x - 120 - 108 * hour) / 1.8);
            return std::to_string(hour) + ":" + DopolnStr(std::to_string(minutes), "0", 2) + "  " +
                   NazvStanzPadezh(s->f_kod, 0);
        }
        // The same step as in layoutValue; if the two differed, hints would name the wrong
        // station.
        L += s->f_rasst_graf == 255 ? 200 : int(s->f_rasst_graf) * Masshtab_Per;
    }
    return "";
}

bool TForm_GDP::mustSave() const { return created && (rejected_ || !platform::fileExists(kFile)); }

void TForm_GDP::savePicture() const {
    if (created) Image_GDP.saveBmp(kFile);
}

void TForm_GDP::reset() {
    created = false;
    rejected_ = false;
    // Assigning an empty bitmap keeps the object that Canvas_GDP refers to.
    Image_GDP = platform::Bitmap();
    Canvas_GDP.moveTo(0, 0);
}

}  // namespace dnc

#include "core/clock_picture.h"

#include <stdexcept>
#include <string>

#include "core/palette.h"
#include "platform/window_hooks.h"

namespace dnc {

const int Levy_Kraj_Zifry[4] = {0, 17, 39, 56};
const TTochka Tochki_Segmentov[7] = {{6, 2}, {14, 4}, {14, 13}, {6, 20}, {3, 13}, {3, 4}, {6, 11}};
const uint8_t Maski_Zifr[11] = {63, 6, 91, 79, 102, 109, 125, 7, 127, 111, 0};
const TTochka Tochki_Dvoetochiya[2] = {{36, 7}, {36, 15}};

platform::Bitmap Image_Clock = SozdatKartinuChasov();

namespace {

struct TPryamoug {
    int x1, y1, x2, y2;  // inclusive
};

// Segment bars in digit coordinates, in bit order; a black gap of at least one pixel lies
// between any two of them.
constexpr TPryamoug Segmenty[7] = {
    {6, 1, 11, 3},    // top
    {13, 4, 15, 10},  // upper right
    {13, 12, 15, 19}, // lower right
    {6, 19, 11, 21},  // bottom
    {2, 12, 4, 19},   // lower left
    {2, 4, 4, 10},    // upper left
    {6, 10, 11, 12},  // middle
};

}  // namespace

platform::Bitmap SozdatKartinuChasov() {
    platform::Bitmap b(Shirina_Chasov, Vysota_Chasov, platform::PixelFormat::Indexed4);
    b.setPalette(PalitraDlyaFona(Zvet_Fona_Ishodny));
    b.fill(Slot_Chern);
    for (int px : Levy_Kraj_Zifry)
        for (const TPryamoug& s : Segmenty) {
            b.fillRect(px + s.x1, s.y1, px + s.x2 + 1, s.y2 + 1, Slot_Ser);
            // bevelled corners, as on a real indicator
            for (int x : {s.x1, s.x2})
                for (int y : {s.y1, s.y2}) b.setValue(px + x, y, Slot_Chern);
        }
    for (const TTochka& t : Tochki_Dvoetochiya) b.fillRect(t.x - 1, t.y - 1, t.x + 2, t.y + 2, Slot_Ser);
    return b;
}

void ProrisZifruChasov(int p, int code) {
    if (p < 0 || p > 3) throw std::out_of_range("Нет позиции часов " + std::to_string(p));
    if (code < 0 || code > 10) throw std::out_of_range("Нет цифры часов " + std::to_string(code));
    const uint8_t mask = Maski_Zifr[code];
    for (int s = 0; s < 7; ++s) {
        const uint32_t v = (mask >> s) & 1 ? Slot_Goluboj : Slot_Ser;
        Image_Clock.floodFill(Levy_Kraj_Zifry[p] + Tochki_Segmentov[s].x, Tochki_Segmentov[s].y, v);
    }
}

void PaintClockColon(bool on) {
    for (const TTochka& t : Tochki_Dvoetochiya) Image_Clock.floodFill(t.x, t.y, on ? Slot_Goluboj : Slot_Ser);
    platform::windows().diagramChanged();
}

void ResetClockPicture() { Image_Clock = SozdatKartinuChasov(); }

}  // namespace dnc

#include "core/clock_picture.h"

#include <stdexcept>
#include <string>

#include "core/palette.h"
#include "platform/window_hooks.h"

namespace dnc {

const int DigitLeftEdges[4] = {0, 17, 39, 56};
const ClockPoint SegmentPoints[7] = {{6, 2}, {14, 4}, {14, 13}, {6, 20}, {3, 13}, {3, 4}, {6, 11}};
const uint8_t DigitMasks[11] = {63, 6, 91, 79, 102, 109, 125, 7, 127, 111, 0};
const ClockPoint ColonPoints[2] = {{36, 7}, {36, 15}};

platform::Bitmap Image_Clock = MakeClockPicture();

namespace {

struct SegmentRect {
    int x1, y1, x2, y2;  // inclusive
};

// Segment bars in digit coordinates, in bit order; a black gap of at least one pixel lies
// between any two of them.
constexpr SegmentRect Segments[7] = {
    {6, 1, 11, 3},    // top
    {13, 4, 15, 10},  // upper right
    {13, 12, 15, 19}, // lower right
    {6, 19, 11, 21},  // bottom
    {2, 12, 4, 19},   // lower left
    {2, 4, 4, 10},    // upper left
    {6, 10, 11, 12},  // middle
};

}  // namespace

platform::Bitmap MakeClockPicture() {
    platform::Bitmap b(ClockWidth, ClockHeight, platform::PixelFormat::Indexed4);
    b.setPalette(PaletteForBackground(Colour_InitialBackground));
    b.fill(Slot_Black);
    for (int px : DigitLeftEdges)
        for (const SegmentRect& s : Segments) {
            b.fillRect(px + s.x1, s.y1, px + s.x2 + 1, s.y2 + 1, Slot_Grey);
            // bevelled corners, as on a real indicator
            for (int x : {s.x1, s.x2})
                for (int y : {s.y1, s.y2}) b.setValue(px + x, y, Slot_Black);
        }
    for (const ClockPoint& t : ColonPoints) b.fillRect(t.x - 1, t.y - 1, t.x + 2, t.y + 2, Slot_Grey);
    return b;
}

void ProrisZifruChasov(int p, int code) {
    if (p < 0 || p > 3) throw std::out_of_range("Нет позиции часов " + std::to_string(p));
    if (code < 0 || code > 10) throw std::out_of_range("Нет цифры часов " + std::to_string(code));
    const uint8_t mask = DigitMasks[code];
    for (int s = 0; s < 7; ++s) {
        const uint32_t v = (mask >> s) & 1 ? Slot_Cyan : Slot_Grey;
        Image_Clock.floodFill(DigitLeftEdges[p] + SegmentPoints[s].x, SegmentPoints[s].y, v);
    }
}

void PaintClockColon(bool on) {
    for (const ClockPoint& t : ColonPoints) Image_Clock.floodFill(t.x, t.y, on ? Slot_Cyan : Slot_Grey);
    platform::windows().diagramChanged();
}

void ResetClockPicture() { Image_Clock = MakeClockPicture(); }

}  // namespace dnc

#pragma once
// The seven-segment model clock of the main window: four digits and a colon, 74 x 25 pixels,
// 4 bits per pixel in the shared palette. Each segment is one area of one colour, so a digit is
// painted by flood-filling its segments lit or dark.
#include <cstdint>

#include "platform/bitmap.h"

namespace dnc {

struct ClockPoint {
    int x;
    int y;
};

constexpr int ClockWidth = 74;
constexpr int ClockHeight = 25;
constexpr uint8_t BlankDigitCode = 10;

// Left edges of the four digit positions.
extern const int DigitLeftEdges[4];
// One point inside each segment, relative to the digit's left edge: bit 0 top, 1 upper right,
// 2 lower right, 3 bottom, 4 lower left, 5 upper left, 6 middle.
extern const ClockPoint SegmentPoints[7];
// The lit segments of digit codes 0..9 and 10 (blank).
extern const uint8_t DigitMasks[11];
// The two dots of the colon.
extern const ClockPoint ColonPoints[2];

// The clock picture.
extern platform::Bitmap Image_Clock;

// Draws the clock's artwork: every segment and the colon dark grey on black.
platform::Bitmap MakeClockPicture();

// Paints digit position p (0..3) of Image_Clock with code 0..10 (10 blank); throws
// std::out_of_range for anything else.
void ProrisZifruChasov(int p, int code);

// Paints the colon of Image_Clock lit (aqua) or dark and lets the diagram's window know.
void PaintClockColon(bool on);

// Image_Clock back to the fresh artwork.
void ResetClockPicture();

}  // namespace dnc

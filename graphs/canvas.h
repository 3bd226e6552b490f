#pragma once
// A drawing surface with a pen position, as the graph routines draw: move to a point, draw a line
// from the pen to the next point, write text with the brush behind it or transparent.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/bitmap.h"

namespace dnc {

class Canvas {
public:
    explicit Canvas(platform::Bitmap& b) : bitmap(b) {}

    platform::Bitmap& bitmap;
    int penX = 0, penY = 0;
    platform::Colour penColour = 0;
    int penWidth = 1;
    platform::PenStyle penStyle = platform::PenStyle::Solid;
    platform::PenMode penMode = platform::PenMode::Copy;
    std::optional<platform::Colour> brush;  // none: clear (text transparent, shapes hollow)
    platform::TextStyle font;
    platform::Colour fontColour = 0;

    platform::Pen pen() const {
        platform::Pen p;
        p.value = bitmap.valueOf(penColour);
        p.width = penWidth;
        p.style = penStyle;
        p.mode = penMode;
        return p;
    }
    void moveTo(int x, int y) {
        penX = x;
        penY = y;
    }
    // A line from the pen to (x, y), the end point excluded; the pen moves there.
    void lineTo(int x, int y) {
        bitmap.line(penX, penY, x, y, pen());
        moveTo(x, y);
    }
    void rectangle(int x1, int y1, int x2, int y2) {
        std::optional<uint32_t> b;
        if (brush) b = bitmap.valueOf(*brush);
        bitmap.rectangle(x1, y1, x2, y2, pen(), b);
    }
    void ellipse(int x1, int y1, int x2, int y2) {
        std::optional<uint32_t> b;
        if (brush) b = bitmap.valueOf(*brush);
        bitmap.ellipse(x1, y1, x2, y2, pen(), b);
    }
    void fillRect(int x1, int y1, int x2, int y2, platform::Colour c) {
        bitmap.fillRect(x1, y1, x2, y2, bitmap.valueOf(c));
    }
    void textOut(int x, int y, const std::string& text, int angleTenths = 0) {
        std::optional<uint32_t> b;
        if (brush) b = bitmap.valueOf(*brush);
        bitmap.drawText(x, y, text, font, bitmap.valueOf(fontColour), b, angleTenths);
    }
    int textWidth(const std::string& text) const { return platform::Bitmap::textSize(text, font).width; }
    int textHeight(const std::string& text) const { return platform::Bitmap::textSize(text, font).height; }
};

}  // namespace dnc

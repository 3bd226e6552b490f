#pragma once
// Text for the bitmaps: measuring and glyph masks, no antialiasing. The window tier installs the
// Qt renderer; without one, text measures 0 and draws nothing.
#include <cstdint>
#include <string>
#include <vector>

namespace dnc::platform {

struct TextStyle {
    std::string face = "Microsoft Sans Serif";
    int pixelSize = 11;  // the em height in pixels (a Windows font height of -pixelSize)
    bool bold = false;
};

// A font size in points as pixels at 96 pixels per inch (9 points are 12 pixels).
inline int pointsToPixels(int points) { return (points * 96 + 36) / 72; }

struct TextSize {
    int width = 0;
    int height = 0;
};

// A text drawn with the top-left corner of its cell at (0, 0) of the picture, rotated about that
// corner. The mask covers x0 .. x0 + width - 1, y0 .. y0 + height - 1 of that picture.
struct TextMask {
    enum : uint8_t { Outside = 0, Cell = 1, Ink = 2 };
    int x0 = 0;
    int y0 = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> cells;  // row by row; Cell marks the text's box, Ink its glyphs
    uint8_t at(int x, int y) const { return cells[static_cast<size_t>(y) * width + x]; }
};

class TextRenderer {
public:
    virtual ~TextRenderer() = default;
    virtual TextSize measure(const TextStyle& style, const std::string& utf8) = 0;
    // angleTenths: tenths of a degree, counter-clockwise as on the screen.
    virtual TextMask render(const TextStyle& style, const std::string& utf8, int angleTenths) = 0;
};

// Measures 0 and draws nothing.
class NullTextRenderer final : public TextRenderer {
public:
    TextSize measure(const TextStyle&, const std::string&) override { return {}; }
    TextMask render(const TextStyle&, const std::string&, int) override { return {}; }
};

TextRenderer& textRenderer();
void setTextRenderer(TextRenderer* r);  // not owned; nullptr returns to the null renderer

}  // namespace dnc::platform

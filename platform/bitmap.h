#pragma once
// The one picture class of the model: 16-entry and 2-entry indexed pictures (one byte per pixel)
// and RGB24 pictures, with the drawing the windows of the system need and our own BMP codec.
//
// Drawing takes a pixel value: the palette index in an indexed picture, the colour 0xBBGGRR in an
// RGB24 one (valueOf turns a colour into the value). Tests of "which colour is this pixel" in the
// model compare indexes, so they hold whatever colours the palette has.
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "platform/text_renderer.h"

namespace dnc::platform {

using Colour = uint32_t;                      // 0xBBGGRR, red the low byte
constexpr uint32_t kNoPixel = 0xFFFFFFFFu;    // the answer for a point outside the picture

enum class PixelFormat { Indexed1, Indexed4, Rgb24 };

class BitmapError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A rectangle x1..x2-1, y1..y2-1; empty when it has no pixel.
struct Rect {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool empty() const { return x2 <= x1 || y2 <= y1; }
    bool operator==(const Rect&) const = default;
};

enum class PenStyle { Solid, Dot };
enum class PenMode { Copy, Invert };

struct Pen {
    uint32_t value = 0;
    int width = 1;                    // 1..3
    PenStyle style = PenStyle::Solid;
    PenMode mode = PenMode::Copy;
    std::optional<uint32_t> gap{};    // dotted lines: the value of the gaps; none leaves them
};

class Bitmap {
public:
    Bitmap() = default;
    // A picture of w x h pixels filled with value 0; indexed pictures start with a black and
    // white palette (the rest black).
    Bitmap(int w, int h, PixelFormat f = PixelFormat::Indexed4);

    int width() const { return w_; }
    int height() const { return h_; }
    PixelFormat format() const { return f_; }
    bool indexed() const { return f_ != PixelFormat::Rgb24; }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < w_ && y < h_; }

    // Palette (indexed pictures): 16 or 2 entries. Rewriting an entry recolours every pixel of
    // that index at once; no pixel changes.
    int paletteSize() const { return static_cast<int>(pal_.size()); }
    const std::vector<Colour>& palette() const { return pal_; }
    Colour paletteEntry(int i) const;                 // throws outside the palette
    void setPaletteEntry(int i, Colour c);            // throws outside the palette
    void setPalette(const std::vector<Colour>& p);    // as many entries as the palette has

    // The value that draws colour c: in an indexed picture the first entry equal to c, else the
    // nearest entry.
    uint32_t valueOf(Colour c) const;
    Colour colourOf(uint32_t value) const;

    // Pixels. Outside the picture get answers kNoPixel and set does nothing.
    uint32_t value(int x, int y) const;
    void setValue(int x, int y, uint32_t v);
    int index(int x, int y) const;                     // -1 outside; throws for RGB24
    Colour pixel(int x, int y) const;                  // the colour shown; kNoPixel outside
    void setPixel(int x, int y, Colour c) { setValue(x, y, valueOf(c)); }

    // Fills (right and bottom edges exclusive, clipped to the picture).
    void fill(uint32_t v);
    void fillRect(int x1, int y1, int x2, int y2, uint32_t v);
    // Windows' Rectangle and Ellipse: the outline in pen, the inside in brush (none: left as is),
    // in the box x1..x2-1, y1..y2-1.
    void rectangle(int x1, int y1, int x2, int y2, const Pen& pen, std::optional<uint32_t> brush);
    void ellipse(int x1, int y1, int x2, int y2, const Pen& pen, std::optional<uint32_t> brush);

    // Lines from (x1, y1) to (x2, y2) without the end point.
    void line(int x1, int y1, int x2, int y2, const Pen& pen);
    // Calls f for every point of that line, in order, the end point excluded.
    static void walkLine(int x1, int y1, int x2, int y2, const std::function<void(int, int)>& f);

    // 4-connected flood fill of the area of (x, y)'s value.
    void floodFill(int x, int y, uint32_t v);

    // Copies the w x h rectangle at (sx, sy) of src to (dx, dy), clipped to both pictures; src may
    // be this picture, overlapping or not. Pictures of another format are copied by colour.
    void copyRect(const Bitmap& src, int sx, int sy, int w, int h, int dx, int dy);

    // New size, keeping the pixels that still fit; new pixels take value fillValue.
    void resize(int w, int h, uint32_t fillValue = 0);

    // Text with the top-left corner of its cell at (x, y), rotated about that corner by
    // angleTenths; ink pixels take ink, the text's box takes background when it is given.
    void drawText(int x, int y, const std::string& utf8, const TextStyle& style, uint32_t ink,
                  std::optional<uint32_t> background = std::nullopt, int angleTenths = 0);
    static TextSize textSize(const std::string& utf8, const TextStyle& style);
    // Text kept to its box: the box of size box (textSize of the text) with its top-left corner at
    // (x, y) takes background, and the ink inside it takes ink; nothing outside the box is
    // written, so a later text whose box covers this one's leaves no trace of it.
    void drawTextInBox(int x, int y, const TextSize& box, const std::string& utf8, const TextStyle& style,
                       uint32_t ink, uint32_t background);

    // BMP files: 1-, 4- (indexed) and 24-bit, uncompressed, bottom-up or top-down. Reading
    // throws BitmapError naming the file for anything it cannot take.
    static Bitmap decodeBmp(std::string_view bytes, const std::string& name);
    std::string encodeBmp(bool topDown = false) const;
    static Bitmap loadBmp(const std::string& file);
    void saveBmp(const std::string& file, bool topDown = false) const;

    // The palette indexes of row y (indexed pictures), for windows that show the picture as it
    // is; nullptr outside the picture or for RGB24.
    const uint8_t* indexRow(int y) const {
        return indexed() && y >= 0 && y < h_ ? idx_.data() + static_cast<size_t>(y) * w_ : nullptr;
    }

    // The colours 0x00BBGGRR of row y (RGB24 pictures); nullptr outside the picture or for an
    // indexed one.
    const uint32_t* rgbRow(int y) const {
        return !indexed() && y >= 0 && y < h_ ? rgb_.data() + static_cast<size_t>(y) * w_ : nullptr;
    }

    // The part of the picture changed since the last call (pixels written, or all of it after a
    // palette change or a resize), and forgets it.
    Rect takeDamage();

    // Pixels, palette and size; what was changed when is not compared.
    bool operator==(const Bitmap& o) const {
        return w_ == o.w_ && h_ == o.h_ && f_ == o.f_ && pal_ == o.pal_ && idx_ == o.idx_ &&
               rgb_ == o.rgb_;
    }

private:
    uint32_t raw(int x, int y) const {
        size_t i = static_cast<size_t>(y) * w_ + x;
        return f_ == PixelFormat::Rgb24 ? rgb_[i] : idx_[i];
    }
    void put(int x, int y, uint32_t v) {
        touch(x, y, x + 1, y + 1);
        size_t i = static_cast<size_t>(y) * w_ + x;
        if (f_ == PixelFormat::Rgb24) rgb_[i] = v & 0xFFFFFF;
        else idx_[i] = static_cast<uint8_t>(v);
    }
    void touch(int x1, int y1, int x2, int y2) {
        if (dmg_.empty()) {
            dmg_ = {x1, y1, x2, y2};
            return;
        }
        if (x1 < dmg_.x1) dmg_.x1 = x1;
        if (y1 < dmg_.y1) dmg_.y1 = y1;
        if (x2 > dmg_.x2) dmg_.x2 = x2;
        if (y2 > dmg_.y2) dmg_.y2 = y2;
    }
    void touchAll() { dmg_ = {0, 0, w_, h_}; }
    uint32_t clampValue(uint32_t v) const;
    uint32_t inverted(uint32_t v) const;
    void hline(int x1, int x2, int y, uint32_t v);  // x1..x2 inclusive, clipped

    int w_ = 0;
    int h_ = 0;
    PixelFormat f_ = PixelFormat::Indexed4;
    std::vector<Colour> pal_;
    std::vector<uint8_t> idx_;
    std::vector<uint32_t> rgb_;
    Rect dmg_;
};

}  // namespace dnc::platform

/*
 * Holds a picture in memory, draws lines, boxes, ellipses, fills and text into it, and converts it
 * to and from uncompressed BMP. A pixel is one value, either a palette index kept as a byte in
 * idx_ or a colour in rgb_; the format given to the constructor decides which store is filled.
 * Drawing methods pass the values they are given through clampValue() and clip to the picture, so
 * hline() and the loops over the stores take a value as already checked. Changed areas are
 * reported through touch() and touchAll(), and takeDamage() hands over the sum and clears it. Text
 * shapes come from one renderer shared by all bitmaps.
 */
#include "platform/bitmap.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "platform/files.h"

namespace dnc::platform {

namespace {

// The dot pattern of a dotted pen: pixels on, pixels off.
constexpr int kDotOn = 3;
constexpr int kDotOff = 3;

int paletteSizeOf(PixelFormat f) {
    switch (f) {
        case PixelFormat::Indexed1: return 2;
        case PixelFormat::Indexed4: return 16;
        // Zero leaves pal_ empty for RGB pictures, and encodeBmp() counts on that when it works
        // out where the raster begins.
        case PixelFormat::Rgb24: return 0;
    }
    return 0;
}

// A rough limit that keeps a corrupt header from asking for gigabytes.
constexpr int64_t kMaxPixels = int64_t(1) << 27;

}  // namespace

Bitmap::Bitmap(int w, int h, PixelFormat f) : f_(f) {
    // The product is taken in 64 bits, since two large int sizes would overflow before the
    // comparison. A zero width or height passes and gives an empty picture; 16384 x 8192 is
    // exactly the limit and is still accepted.
    if (w < 0 || h < 0 || int64_t(w) * h > kMaxPixels)
        throw BitmapError("Недопустимый размер рисунка " + std::to_string(w) + " x " + std::to_string(h));
    w_ = w;
    h_ = h;
    pal_.assign(static_cast<size_t>(paletteSizeOf(f)), 0);
    // A new palette is black except for its last entry, which is white: index 1 of a two-colour
    // picture, index 15 of a sixteen-colour one. Pixels start at 0, so a new picture is black.
    if (!pal_.empty()) pal_.back() = 0xFFFFFF;
    if (f == PixelFormat::Rgb24) rgb_.assign(static_cast<size_t>(w) * h, 0);
    else idx_.assign(static_cast<size_t>(w) * h, 0);
}

Colour Bitmap::paletteEntry(int i) const {
    if (i < 0 || i >= paletteSize()) throw BitmapError("Нет элемента палитры " + std::to_string(i));
    return pal_[static_cast<size_t>(i)];
}

void Bitmap::setPaletteEntry(int i, Colour c) {
    if (i < 0 || i >= paletteSize()) throw BitmapError("Нет элемента палитры " + std::to_string(i));
    // Only the low 24 bits of a colour are kept, so that the exact comparison in valueOf() can
    // match. The pixels hold indexes and change their look without being written, hence the damage
    // to the whole picture.
    pal_[static_cast<size_t>(i)] = c & 0xFFFFFF;
    touchAll();
}

// Returns the area changed since the last call and forgets it, so a second call with no drawing
// between gives an empty Rect. The rectangle is half-open and is clipped here, because what was
// recorded may reach past the picture, for example after a resize.
Rect Bitmap::takeDamage() {
    Rect r = dmg_;
    r.x1 = std::max(r.x1, 0);
    r.y1 = std::max(r.y1, 0);
    r.x2 = std::min(r.x2, w_);
    r.y2 = std::min(r.y2, h_);
    dmg_ = {};
    return r.empty() ? Rect{} : r;
}

// The size must match exactly and is checked before the first entry is written, so a refused
// palette leaves the old one whole. Pixel indexes are not remapped.
void Bitmap::setPalette(const std::vector<Colour>& p) {
    if (p.size() != pal_.size())
        throw BitmapError("Палитра из " + std::to_string(p.size()) + " цветов для рисунка с " +
                          std::to_string(pal_.size()));
    for (size_t i = 0; i < p.size(); ++i) pal_[i] = p[i] & 0xFFFFFF;
    touchAll();
}

uint32_t Bitmap::valueOf(Colour c) const {
    c &= 0xFFFFFF;
    if (!indexed()) return c;
    // Pixels are mostly set by a colour of the palette: that is looked for first.
    for (size_t i = 0; i < pal_.size(); ++i)
        if (pal_[i] == c) return static_cast<uint32_t>(i);
    // No exact match: take the entry with the smallest sum of squared channel differences. With
    // black and white, 0x808080 is 3*128*128 = 49152 from black and 3*127*127 = 48387 from white,
    // so it becomes index 1. On a tie the lower index wins, because the comparison below is
    // strict.
    int best = 0;
    int64_t bestD = INT64_MAX;
    for (size_t i = 0; i < pal_.size(); ++i) {
        int64_t d = 0;
        for (int s = 0; s < 24; s += 8) {
            int64_t k = int64_t((pal_[i] >> s) & 0xFF) - int64_t((c >> s) & 0xFF);
            d += k * k;
        }
        if (d < bestD) {
            bestD = d;
            best = static_cast<int>(i);
        }
    }
    return static_cast<uint32_t>(best);
}

// An index beyond the palette reads as black here, where clampValue() would throw.
Colour Bitmap::colourOf(uint32_t v) const {
    if (!indexed()) return v & 0xFFFFFF;
    return v < pal_.size() ? pal_[v] : 0;
}

// Only RGB values are cut down, to 24 bits. A palette index out of range is refused with an
// exception, so callers run this before they change any pixel.
uint32_t Bitmap::clampValue(uint32_t v) const {
    if (indexed()) {
        if (v >= pal_.size())
            throw BitmapError("Индекс " + std::to_string(v) + " вне палитры из " +
                              std::to_string(pal_.size()) + " цветов");
        return v;
    }
    return v & 0xFFFFFF;
}

uint32_t Bitmap::inverted(uint32_t v) const {
    // Counts from the other end of the palette: of 16 colours, 3 becomes 12, and 12 becomes 3
    // again. Inverting twice thus restores a pixel. It works on indexes, not colours, and v must
    // be below the palette size or the subtraction wraps.
    if (indexed()) return static_cast<uint32_t>(pal_.size() - 1) - v;
    return ~v & 0xFFFFFF;
}

uint32_t Bitmap::value(int x, int y) const { return inside(x, y) ? raw(x, y) : kNoPixel; }

void Bitmap::setValue(int x, int y, uint32_t v) {
    // The value is checked before the position, so a bad index throws even for a point outside the
    // picture.
    v = clampValue(v);
    if (inside(x, y)) put(x, y, v);
}

// Outside the picture the answer is -1, which no palette index can equal; value() and pixel() use
// kNoPixel for the same case.
int Bitmap::index(int x, int y) const {
    if (!indexed()) throw BitmapError("У рисунка RGB нет индексов палитры");
    return inside(x, y) ? static_cast<int>(raw(x, y)) : -1;
}

Colour Bitmap::pixel(int x, int y) const { return inside(x, y) ? colourOf(raw(x, y)) : kNoPixel; }

void Bitmap::fill(uint32_t v) {
    v = clampValue(v);
    if (indexed()) std::fill(idx_.begin(), idx_.end(), static_cast<uint8_t>(v));
    else std::fill(rgb_.begin(), rgb_.end(), v);
    touchAll();
}

// Fills one row from x1 to x2, both ends included, unlike the half-open boxes elsewhere. It clips
// by itself, and an empty or reversed run does nothing and leaves no damage. v is stored as given,
// so the caller must have passed it through clampValue().
void Bitmap::hline(int x1, int x2, int y, uint32_t v) {
    if (y < 0 || y >= h_) return;
    x1 = std::max(x1, 0);
    x2 = std::min(x2, w_ - 1);
    if (x1 > x2) return;
    touch(x1, y, x2 + 1, y + 1);
    size_t row = static_cast<size_t>(y) * w_;
    if (indexed())
        std::fill(idx_.begin() + row + x1, idx_.begin() + row + x2 + 1, static_cast<uint8_t>(v));
    else
        std::fill(rgb_.begin() + row + x1, rgb_.begin() + row + x2 + 1, v);
}

void Bitmap::fillRect(int x1, int y1, int x2, int y2, uint32_t v) {
    v = clampValue(v);
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    // Rows are clipped here and columns in hline(). The box is half-open, so x2 - 1 is the last
    // column; with x1 equal to x2 the run is reversed and hline() drops it.
    for (int y = std::max(y1, 0); y < std::min(y2, h_); ++y) hline(x1, x2 - 1, y, v);
}

void Bitmap::rectangle(int x1, int y1, int x2, int y2, const Pen& pen,
                       std::optional<uint32_t> brush) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    if (x2 - x1 < 1 || y2 - y1 < 1) return;
    // The interior goes first, so that the inner side of a wide pen lies over it. It leaves out
    // the one-pixel border: for a box 0,0 to 5,4 it covers columns 1 to 3 and rows 1 to 2. A
    // dotted pen without a gap colour therefore shows the old pixels between its dots.
    if (brush) fillRect(x1 + 1, y1 + 1, x2 - 1, y2 - 1, *brush);
    int r = x2 - 1, b = y2 - 1;
    if (b == y1) {  // one row: the box includes the line's end point
        line(x1, y1, r + 1, y1, pen);
        return;
    }
    // A box one column wide gets a single line, taken one past the bottom so that the last pixel
    // is drawn too.
    if (r == x1) {
        line(x1, y1, x1, b + 1, pen);
        return;
    }
    // Each side leaves out its end point, which is the start of the next side, so a one-pixel pen
    // touches each corner once. An inverting pen needs this, as a second touch would undo the
    // first. For the 5 x 4 box the sides give 4 + 3 + 4 + 3 = 14 pixels, the whole border.
    line(x1, y1, r, y1, pen);
    line(r, y1, r, b, pen);
    line(r, b, x1, b, pen);
    line(x1, b, x1, y1, pen);
}

void Bitmap::ellipse(int x1, int y1, int x2, int y2, const Pen& pen, std::optional<uint32_t> brush) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    const int W = x2 - x1, H = y2 - y1;
    if (W < 1 || H < 1) return;
    if (brush) *brush = clampValue(*brush);
    const uint32_t pv = clampValue(pen.value);
    // A pixel belongs to the ellipse when its centre lies inside the ellipse inscribed in the box.
    const double a = W / 2.0, b = H / 2.0;
    auto in = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= W || y >= H) return false;
        // Coordinates are relative to the box, and 0.5 moves to the pixel's centre. In a 4 x 4 box
        // the corner gives 0.75² + 0.75² = 1.125 and is left out, while its neighbour gives 0.25²
        // + 0.75² = 0.625 and belongs. The small allowance keeps centres that lie on the curve
        // from being lost to rounding.
        double dx = (x + 0.5 - a) / a, dy = (y + 0.5 - b) / b;
        return dx * dx + dy * dy <= 1.0 + 1e-9;
    };
    const int pw = std::clamp(pen.width, 1, 3);
    for (int y = 0; y < H; ++y) {
        for (int x = 0; x < W; ++x) {
            if (!in(x, y)) continue;
            // An ellipse pixel is outline when a step of up to pw pixels left, right, up or down
            // leaves the ellipse. The outline so grows inwards and never passes the box. Each
            // pixel is visited once, which keeps inversion right for wide pens too.
            bool edge = false;
            for (int k = 1; k <= pw && !edge; ++k)
                edge = !in(x - k, y) || !in(x + k, y) || !in(x, y - k) || !in(x, y + k);
            int px = x1 + x, py = y1 + y;
            if (!inside(px, py)) continue;
            if (edge) {
                put(px, py, pen.mode == PenMode::Invert ? inverted(raw(px, py)) : pv);
            } else if (brush) {
                put(px, py, *brush);
            }
        }
    }
}

namespace {

// The points of a line, end point excluded. A template, so that the pixel writes of the lines
// drawn every model second are not a call each.
template <class F>
void walkPoints(int x1, int y1, int x2, int y2, F&& f) {
    // 64-bit steps: the ends may lie anywhere in the int range.
    const int64_t dx = std::abs(int64_t(x2) - x1), dy = std::abs(int64_t(y2) - y1);
    int sx = x1 < x2 ? 1 : -1, sy = y1 < y2 ? 1 : -1;
    int x = x1, y = y1;
    // Steps along the longer axis, so that there is one point per step and no holes. When both
    // ends are equal neither loop runs and nothing is drawn.
    if (dx >= dy) {
        // The error is kept doubled to stay in whole numbers. From 0,0 to 4,2 it starts at 0 and
        // the points are 0,0 1,0 2,1 3,1. A tie stays on the row nearer the start, so the same
        // line walked backwards may take other pixels.
        int64_t err = 2 * dy - dx;
        for (int64_t i = 0; i < dx; ++i) {
            f(x, y);
            if (err > 0) {
                y += sy;
                err -= 2 * dx;
            }
            err += 2 * dy;
            x += sx;
        }
    } else {
        int64_t err = 2 * dx - dy;
        for (int64_t i = 0; i < dy; ++i) {
            f(x, y);
            if (err > 0) {
                x += sx;
                err -= 2 * dy;
            }
            err += 2 * dx;
            y += sy;
        }
    }
}

}  // namespace

// Gives the caller the same points that line() draws with a one-pixel pen, in order from the start
// and not clipped to the picture.
void Bitmap::walkLine(int x1, int y1, int x2, int y2, const std::function<void(int, int)>& f) {
    walkPoints(x1, y1, x2, y2, f);
}

void Bitmap::line(int x1, int y1, int x2, int y2, const Pen& pen) {
    // Both pen values are checked before the first pixel is written, the gap colour even when the
    // pen turns out not to be dotted.
    const uint32_t v = clampValue(pen.value);
    const bool hasGap = pen.gap.has_value();
    const uint32_t gap = hasGap ? clampValue(*pen.gap) : 0;
    const int pw = std::clamp(pen.width, 1, 3);
    // Wide pens are solid, as styled pens are only one pixel wide on Windows.
    const bool dotted = pen.style == PenStyle::Dot && pw == 1;
    const bool invert = pen.mode == PenMode::Invert;
    // A level line of one value (grid lines, the threads' stays) is a run of each of its rows.
    if (y1 == y2 && x1 != x2 && !dotted && !invert) {
        // The end point excluded; ends far outside are brought to just outside the picture.
        const int64_t a = x1 < x2 ? int64_t(x1) : int64_t(x2) + 1, b = x1 < x2 ? int64_t(x2) - 1 : int64_t(x1);
        // Reach of the pen around a point: 0..0 for width 1, 0..1 for width 2 and -1..1 for width
        // 3. Width 2 thus grows to the right and down.
        const int lo = -(pw - 1) / 2, hi = pw / 2;
        // Both ends beyond the same edge become equal, -1 or w_, and hline() then finds an empty
        // run.
        auto near = [this](int64_t x) { return static_cast<int>(std::clamp<int64_t>(x, -1, w_)); };
        for (int j = lo; j <= hi; ++j)
            if (int64_t(y1) + j >= 0 && int64_t(y1) + j < h_) hline(near(a + lo), near(b + hi), y1 + j, v);
        return;
    }
    if (pw == 1) {
        int step = 0;
        walkPoints(x1, y1, x2, y2, [&](int x, int y) {
            // The step counts points outside the picture as well, so the dots keep their places
            // when a line is partly clipped. Steps 0 to 2 are on and 3 to 5 off; the pattern
            // starts anew with each call.
            bool on = !dotted || (step % (kDotOn + kDotOff)) < kDotOn;
            ++step;
            if (!inside(x, y)) return;
            if (on) put(x, y, invert ? inverted(raw(x, y)) : v);
            else if (hasGap && !invert) put(x, y, gap);
        });
        return;
    }
    // A square of the pen's width centred on every point; inverting touches each pixel once.
    const int lo = -(pw - 1) / 2, hi = pw / 2;
    // The squares of neighbouring points overlap, but writing the same value again changes
    // nothing, so they can go straight to hline().
    if (!invert) {
        walkPoints(x1, y1, x2, y2, [&](int x, int y) {
            for (int j = lo; j <= hi; ++j) hline(x + lo, x + hi, y + j, v);
        });
        return;
    }
    // For inversion the overlap matters: a pixel covered by two squares would be inverted back.
    // All points are gathered first, sorted by row and then column, and freed of duplicates before
    // the first write.
    std::vector<std::pair<int, int>> pts;
    walkPoints(x1, y1, x2, y2, [&](int x, int y) {
        for (int j = lo; j <= hi; ++j)
            for (int i = lo; i <= hi; ++i)
                if (inside(x + i, y + j)) pts.emplace_back(y + j, x + i);
    });
    std::sort(pts.begin(), pts.end());
    pts.erase(std::unique(pts.begin(), pts.end()), pts.end());
    for (auto [y, x] : pts) put(x, y, invert ? inverted(raw(x, y)) : v);
}

// Fills the area of equal pixels joined to x, y by their sides; diagonal contact does not count.
// It takes a whole horizontal run at a time and keeps the starts still to be done on its own
// stack, so a large area does not deepen the call stack.
void Bitmap::floodFill(int x, int y, uint32_t v) {
    v = clampValue(v);
    if (!inside(x, y)) return;
    const uint32_t old = raw(x, y);
    // Without this return the loop would not end: filled pixels would still equal old and be
    // pushed again and again.
    if (old == v) return;
    std::vector<std::pair<int, int>> stack{{x, y}};
    while (!stack.empty()) {
        auto [px, py] = stack.back();
        stack.pop_back();
        // A start may have been filled since it was pushed, when its run was reached from another
        // side.
        if (raw(px, py) != old) continue;
        int l = px, r = px;
        while (l > 0 && raw(l - 1, py) == old) --l;
        while (r < w_ - 1 && raw(r + 1, py) == old) ++r;
        hline(l, r, py, v);
        for (int ny : {py - 1, py + 1}) {
            if (ny < 0 || ny >= h_) continue;
            bool run = false;
            for (int i = l; i <= r; ++i) {
                bool same = raw(i, ny) == old;
                // One start for each run of old pixels in the neighbouring row is enough, because
                // the run is widened when it is popped. Below a filled run 0..4, old pixels at 0,
                // 1, 3 and 4 push only 0 and 3.
                if (same && !run) stack.emplace_back(i, ny);
                run = same;
            }
        }
    }
}

// Copies what lies inside both pictures and shifts the other side by whatever is cut off the left
// or top. With sx = -2, dx = 5 and w = 10 it copies 8 columns from 0 to 7. The source is cut first
// because that moves the destination, which is then tested at its new place.
void Bitmap::copyRect(const Bitmap& src, int sx, int sy, int w, int h, int dx, int dy) {
    // Clip against the source, then the destination.
    if (sx < 0) { w += sx; dx -= sx; sx = 0; }
    if (sy < 0) { h += sy; dy -= sy; sy = 0; }
    if (dx < 0) { w += dx; sx -= dx; dx = 0; }
    if (dy < 0) { h += dy; sy -= dy; dy = 0; }
    w = std::min({w, src.w_ - sx, w_ - dx});
    h = std::min({h, src.h_ - sy, h_ - dy});
    if (w <= 0 || h <= 0) return;
    if (&src == this) {
        // In place, as from a copy taken before: rows in the order that reads each one before it
        // is written, each row moved whole (the speed graphs shift megabytes this way).
        for (int k = 0; k < h; ++k) {
            const int j = dy > sy ? h - 1 - k : k;
            const size_t s = static_cast<size_t>(sy + j) * w_ + sx;
            const size_t d = static_cast<size_t>(dy + j) * w_ + dx;
            touch(dx, dy + j, dx + w, dy + j + 1);
            // memmove, because on a level shift the source and destination overlap within the same
            // row.
            if (indexed()) std::memmove(idx_.data() + d, idx_.data() + s, static_cast<size_t>(w));
            else std::memmove(rgb_.data() + d, rgb_.data() + s, static_cast<size_t>(w) * sizeof(uint32_t));
        }
        return;
    }
    for (int j = 0; j < h; ++j) {
        size_t s = static_cast<size_t>(sy + j) * src.w_ + sx;
        size_t d = static_cast<size_t>(dy + j) * w_ + dx;
        if (src.f_ == f_) touch(dx, dy + j, dx + w, dy + j + 1);
        // Between equal formats the indexes are copied as they are and the palettes are not
        // compared, so a different palette shows different colours.
        if (src.f_ == f_ && indexed()) {
            std::copy_n(src.idx_.begin() + s, w, idx_.begin() + d);
        } else if (src.f_ == f_) {
            std::copy_n(src.rgb_.begin() + s, w, rgb_.begin() + d);
        } else {
            // Different formats go by colour: each pixel is looked up in the source palette and
            // matched to the nearest entry of this one.
            for (int i = 0; i < w; ++i) put(dx + i, dy + j, valueOf(src.colourOf(src.raw(sx + i, sy + j))));
        }
    }
}

// The old picture keeps its top left corner; new area gets fillValue, and what no longer fits is
// cut off by copyRect(). All is built in a second bitmap, so a refused size or value leaves this
// one unchanged.
void Bitmap::resize(int w, int h, uint32_t fillValue) {
    Bitmap n(w, h, f_);
    n.pal_ = pal_;
    n.fill(clampValue(fillValue));
    n.copyRect(*this, 0, 0, w_, h_, 0, 0);
    *this = std::move(n);
}

void Bitmap::drawText(int x, int y, const std::string& utf8, const TextStyle& style, uint32_t ink,
                      std::optional<uint32_t> background, int angleTenths) {
    ink = clampValue(ink);
    if (background) *background = clampValue(*background);
    if (utf8.empty()) return;
    TextMask m = textRenderer().render(style, utf8, angleTenths);
    // A mask with fewer cells than its stated size is not drawn, since the loops below would read
    // past its end.
    if (m.cells.size() < static_cast<size_t>(m.width) * std::max(m.height, 0)) return;
    // Clipped once per row, written straight into the pixels, and the damage taken once: long
    // texts (the speed labels) are written many times a step.
    const int ox = x + m.x0, oy = y + m.y0;
    // The part of the mask that falls in the picture. With ox = -3 and a mask 10 wide in a picture
    // of 100, columns 3 to 9 are used.
    const int i1 = std::max(0, -ox), i2 = std::min(m.width, w_ - ox);
    const int j1 = std::max(0, -oy), j2 = std::min(m.height, h_ - oy);
    // Starts as an empty range, the last before the first, so that the test after the loops can
    // tell that nothing was written.
    int dx1 = i2, dx2 = i1 - 1, dy1 = j2, dy2 = j1 - 1;  // written pixels, inclusive
    for (int j = j1; j < j2; ++j) {
        const uint8_t* cells = m.cells.data() + static_cast<size_t>(j) * m.width;
        // With a negative ox this may wrap round as an unsigned number. Adding i, which is at
        // least -ox, brings it back into the row.
        const size_t row = static_cast<size_t>(oy + j) * w_ + ox;
        bool wrote = false;
        for (int i = i1; i < i2; ++i) {
            const uint8_t c = cells[i];
            uint32_t v;
            // Cell pixels are painted only when a background is given; otherwise what lies beneath
            // shows through around the letters.
            if (c == TextMask::Ink) v = ink;
            else if (c == TextMask::Cell && background) v = *background;
            else continue;
            if (f_ == PixelFormat::Rgb24) rgb_[row + i] = v & 0xFFFFFF;
            else idx_[row + i] = static_cast<uint8_t>(v);
            dx1 = std::min(dx1, i);
            dx2 = std::max(dx2, i);
            wrote = true;
        }
        if (wrote) {
            dy1 = std::min(dy1, j);
            dy2 = j;
        }
    }
    if (dx2 >= dx1 && dy2 >= dy1) touch(ox + dx1, oy + dy1, ox + dx2 + 1, oy + dy2 + 1);
}

// Paints the whole box in the background colour and then the ink over it, cut to the box. Empty
// text still clears the box, so old text can be wiped by a new one in a box of the same size. The
// damage is taken once, as ink cannot leave the box.
void Bitmap::drawTextInBox(int x, int y, const TextSize& box, const std::string& utf8, const TextStyle& style,
                           uint32_t ink, uint32_t background) {
    ink = clampValue(ink);
    background = clampValue(background);
    const int bx1 = std::max(0, x), bx2 = std::min(w_, x + box.width);
    const int by1 = std::max(0, y), by2 = std::min(h_, y + box.height);
    if (bx2 <= bx1 || by2 <= by1) return;
    for (int r = by1; r < by2; ++r) {
        const size_t row = static_cast<size_t>(r) * w_;
        if (f_ == PixelFormat::Rgb24) std::fill(rgb_.begin() + row + bx1, rgb_.begin() + row + bx2, background & 0xFFFFFF);
        else std::fill(idx_.begin() + row + bx1, idx_.begin() + row + bx2, static_cast<uint8_t>(background));
    }
    touch(bx1, by1, bx2, by2);
    if (utf8.empty()) return;
    TextMask m = textRenderer().render(style, utf8, 0);
    if (m.cells.size() < static_cast<size_t>(m.width) * std::max(m.height, 0)) return;
    const int ox = x + m.x0, oy = y + m.y0;
    // Cut against the clipped box, not just the picture, so letters wider than the box do not
    // spill over.
    const int i1 = std::max(0, bx1 - ox), i2 = std::min(m.width, bx2 - ox);
    const int j1 = std::max(0, by1 - oy), j2 = std::min(m.height, by2 - oy);
    for (int j = j1; j < j2; ++j) {
        const uint8_t* cells = m.cells.data() + static_cast<size_t>(j) * m.width;
        const size_t row = static_cast<size_t>(oy + j) * w_ + ox;
        for (int i = i1; i < i2; ++i) {
            if (cells[i] != TextMask::Ink) continue;
            if (f_ == PixelFormat::Rgb24) rgb_[row + i] = ink & 0xFFFFFF;
            else idx_[row + i] = static_cast<uint8_t>(ink);
        }
    }
}

TextSize Bitmap::textSize(const std::string& utf8, const TextStyle& style) {
    if (utf8.empty()) return {};
    return textRenderer().measure(style, utf8);
}

// ---- BMP ----

namespace {

// Little-endian read. The casts to uint8_t keep bytes above 0x7F from being extended with their
// sign; the caller must have checked that the bytes exist.
uint16_t rd16(std::string_view b, size_t o) {
    return static_cast<uint16_t>(uint8_t(b[o]) | uint8_t(b[o + 1]) << 8);
}
uint32_t rd32(std::string_view b, size_t o) {
    return uint32_t(uint8_t(b[o])) | uint32_t(uint8_t(b[o + 1])) << 8 |
           uint32_t(uint8_t(b[o + 2])) << 16 | uint32_t(uint8_t(b[o + 3])) << 24;
}
void wr16(std::string& s, uint16_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>(v >> 8);
}
void wr32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

int bitsOf(PixelFormat f) {
    return f == PixelFormat::Indexed1 ? 1 : f == PixelFormat::Indexed4 ? 4 : 24;
}
// BMP rows are padded to a multiple of four bytes. Five pixels of 24 bits are 120 bits, which
// gives (120 + 31) / 32 = 4 words, or 16 bytes.
size_t strideOf(int w, int bits) { return ((static_cast<size_t>(w) * bits + 31) / 32) * 4; }

}  // namespace

// Checks every header field it relies on before the bitmap is allocated, so sizes from a damaged
// file do not reach the pixel loop. The name serves only the messages.
Bitmap Bitmap::decodeBmp(std::string_view bytes, const std::string& name) {
    auto bad = [&](const std::string& why) -> BitmapError {
        return BitmapError("Файл " + name + " не является допустимым рисунком BMP: " + why);
    };
    constexpr size_t kFileHeader = 14;
    // 54 bytes cover all the fixed offsets read below, the last of which ends at byte 53.
    if (bytes.size() < kFileHeader + 40) throw bad("файл слишком короткий");
    if (bytes[0] != 'B' || bytes[1] != 'M') throw bad("нет подписи BM");
    const uint32_t fileSize = rd32(bytes, 2);
    if (rd16(bytes, 6) != 0 || rd16(bytes, 8) != 0) throw bad("ненулевые резервные поля");
    const uint32_t offBits = rd32(bytes, 10);
    const uint32_t hdrSize = rd32(bytes, 14);
    // The longer headers begin with the same 40 bytes. What follows those is not read and only
    // moves the palette further on.
    if (hdrSize != 40 && hdrSize != 52 && hdrSize != 56 && hdrSize != 108 && hdrSize != 124)
        throw bad("неподдерживаемый размер заголовка " + std::to_string(hdrSize));
    if (kFileHeader + hdrSize > bytes.size()) throw bad("заголовок длиннее файла");
    const int32_t width = static_cast<int32_t>(rd32(bytes, 18));
    const int32_t height = static_cast<int32_t>(rd32(bytes, 22));
    const uint16_t planes = rd16(bytes, 26);
    const uint16_t bits = rd16(bytes, 28);
    const uint32_t compression = rd32(bytes, 30);
    const uint32_t sizeImage = rd32(bytes, 34);
    const uint32_t clrUsed = rd32(bytes, 46);
    const uint32_t clrImportant = rd32(bytes, 50);
    if (width <= 0) throw bad("недопустимая ширина " + std::to_string(width));
    // INT32_MIN is refused because its positive counterpart does not fit the int height.
    if (height == 0 || height == INT32_MIN) throw bad("недопустимая высота " + std::to_string(height));
    const bool topDown = height < 0;
    const int64_t h = topDown ? -int64_t(height) : int64_t(height);
    if (int64_t(width) * h > kMaxPixels) throw bad("слишком большой рисунок");
    if (planes != 1) throw bad("число плоскостей " + std::to_string(planes));
    PixelFormat f;
    switch (bits) {
        case 1: f = PixelFormat::Indexed1; break;
        case 4: f = PixelFormat::Indexed4; break;
        case 24: f = PixelFormat::Rgb24; break;
        default: throw bad("неподдерживаемая глубина цвета " + std::to_string(bits));
    }
    if (compression != 0) throw bad("сжатые рисунки не поддерживаются");
    const size_t stride = strideOf(width, bits);
    const size_t imageBytes = stride * static_cast<size_t>(h);
    // Zero is usual for uncompressed pictures and means not stated; a larger value than needed is
    // accepted.
    if (sizeImage != 0 && sizeImage < imageBytes) throw bad("поле размера растра меньше растра");
    const uint32_t maxColours = bits == 24 ? 256u : (1u << bits);
    if (clrUsed > maxColours) throw bad("число цветов палитры " + std::to_string(clrUsed));
    if (clrImportant > maxColours) throw bad("число важных цветов " + std::to_string(clrImportant));
    // For indexed pictures a count of zero means the full palette. A 24-bit file may carry a
    // palette too, which is stepped over and not used.
    const size_t paletteCount = bits == 24 ? clrUsed : (clrUsed ? clrUsed : (1u << bits));
    const size_t paletteAt = kFileHeader + hdrSize;
    if (paletteAt + paletteCount * 4 > bytes.size()) throw bad("палитра выходит за конец файла");
    if (offBits < paletteAt + paletteCount * 4) throw bad("растр перекрывает заголовок или палитру");
    // The length is compared first, so the unsigned subtraction cannot wrap.
    if (offBits > bytes.size() || bytes.size() - offBits < imageBytes) throw bad("растр выходит за конец файла");
    // The stated size must cover the raster but may be less than the real length, so extra bytes
    // at the end are tolerated.
    if (fileSize < offBits + imageBytes || fileSize > bytes.size())
        throw bad("поле размера файла " + std::to_string(fileSize) + " при длине " +
                  std::to_string(bytes.size()));

    Bitmap bm(width, static_cast<int>(h), f);
    if (bits != 24)
        for (size_t i = 0; i < paletteCount; ++i) {
            size_t o = paletteAt + 4 * i;
            // The file stores blue, green, red and a spare byte; a Colour has red in its low byte,
            // so bytes FF 00 00 become 0xFF0000. Entries past a short palette keep the
            // constructor's colours, and pixels that point to them are refused below.
            bm.pal_[i] = uint32_t(uint8_t(bytes[o])) << 16 | uint32_t(uint8_t(bytes[o + 1])) << 8 |
                         uint32_t(uint8_t(bytes[o + 2]));
        }
    for (int64_t r = 0; r < h; ++r) {
        // Rows normally run from the bottom up: of four rows the first stored is y = 3. A negative
        // height means that they run from the top.
        const int y = static_cast<int>(topDown ? r : h - 1 - r);
        const size_t row = offBits + static_cast<size_t>(r) * stride;
        for (int x = 0; x < width; ++x) {
            uint32_t v;
            if (bits == 24) {
                size_t o = row + 3 * static_cast<size_t>(x);
                v = uint32_t(uint8_t(bytes[o])) << 16 | uint32_t(uint8_t(bytes[o + 1])) << 8 |
                    uint32_t(uint8_t(bytes[o + 2]));
            } else if (bits == 4) {
                // The left pixel is in the high half: byte 5A gives 5 and then 10. One-bit pixels
                // likewise start at the highest bit.
                uint8_t byte = uint8_t(bytes[row + x / 2]);
                v = (x % 2 == 0) ? byte >> 4 : byte & 0x0F;
            } else {
                uint8_t byte = uint8_t(bytes[row + x / 8]);
                v = (byte >> (7 - x % 8)) & 1;
            }
            if (bits != 24 && v >= paletteCount)
                throw bad("индекс " + std::to_string(v) + " вне палитры из " +
                          std::to_string(paletteCount) + " цветов");
            bm.put(x, y, v);
        }
    }
    return bm;
}

std::string Bitmap::encodeBmp(bool topDown) const {
    if (w_ <= 0 || h_ <= 0) throw BitmapError("Пустой рисунок нельзя записать в BMP");
    const int bits = bitsOf(f_);
    const size_t stride = strideOf(w_, bits);
    const size_t imageBytes = stride * static_cast<size_t>(h_);
    // The raster starts at 54 for RGB, 62 for two colours and 118 for sixteen, as the palette is
    // always written whole.
    const uint32_t offBits = 14 + 40 + static_cast<uint32_t>(pal_.size() * 4);
    std::string s;
    s.reserve(offBits + imageBytes);
    s += "BM";
    wr32(s, static_cast<uint32_t>(offBits + imageBytes));
    wr16(s, 0);
    wr16(s, 0);
    wr32(s, offBits);
    wr32(s, 40);
    wr32(s, static_cast<uint32_t>(w_));
    wr32(s, static_cast<uint32_t>(topDown ? -h_ : h_));
    wr16(s, 1);
    wr16(s, static_cast<uint16_t>(bits));
    wr32(s, 0);
    wr32(s, static_cast<uint32_t>(imageBytes));
    wr32(s, 0);
    wr32(s, 0);
    // Zero used colours stands for the full palette of this depth, which decodeBmp() reads the
    // same way.
    wr32(s, 0);
    wr32(s, 0);
    for (Colour c : pal_) {
        s += static_cast<char>((c >> 16) & 0xFF);
        s += static_cast<char>((c >> 8) & 0xFF);
        s += static_cast<char>(c & 0xFF);
        s += '\0';
    }
    // Row by row from the pixel store (the graph sheets, megabytes each, go with every save);
    // indexes are below the palette's size, so a 4-bit index fills its nibble.
    const size_t w = static_cast<size_t>(w_);
    std::string row(stride, '\0');
    for (int r = 0; r < h_; ++r) {
        const size_t y = static_cast<size_t>(topDown ? r : h_ - 1 - r);
        // Cleared for each row, because the one-bit branch only sets bits and would otherwise keep
        // those of the row before. It also leaves the padding zero.
        std::fill(row.begin(), row.end(), '\0');
        char* out = row.data();
        if (bits == 24) {
            const uint32_t* in = rgb_.data() + y * w;
            for (size_t x = 0; x < w; ++x) {
                out[3 * x] = static_cast<char>((in[x] >> 16) & 0xFF);
                out[3 * x + 1] = static_cast<char>((in[x] >> 8) & 0xFF);
                out[3 * x + 2] = static_cast<char>(in[x] & 0xFF);
            }
        } else if (bits == 4) {
            const uint8_t* in = idx_.data() + y * w;
            for (size_t x = 0; x + 1 < w; x += 2) out[x / 2] = static_cast<char>(in[x] << 4 | in[x + 1]);
            // An odd last pixel has the high half of its byte to itself: indexes 5, 10, 7 are
            // written as 5A 70.
            if (w % 2) out[w / 2] = static_cast<char>(in[w - 1] << 4);
        } else {
            const uint8_t* in = idx_.data() + y * w;
            for (size_t x = 0; x < w; ++x)
                if (in[x]) out[x / 8] = static_cast<char>(uint8_t(out[x / 8]) | (0x80 >> (x % 8)));
        }
        s += row;
    }
    return s;
}

Bitmap Bitmap::loadBmp(const std::string& file) {
    std::string bytes;
    try {
        bytes = readFile(file);
    } catch (const FileError& e) {
        // A read failure is turned into BitmapError, the type decodeBmp() throws, so the caller
        // has one type to catch for both.
        throw BitmapError("Не удаётся прочитать рисунок " + file + ": " + e.what());
    }
    return decodeBmp(bytes, file);
}

void Bitmap::saveBmp(const std::string& file, bool topDown) const {
    try {
        // The picture is encoded in full before the write begins, so an empty one throws without
        // the file being touched.
        writeFileAtomic(file, encodeBmp(topDown));
    } catch (const FileError& e) {
        throw BitmapError("Не удаётся записать рисунок " + file + ": " + e.what());
    }
}

// ---- text renderer ----

namespace {
NullTextRenderer g_nullRenderer;
TextRenderer* g_renderer = &g_nullRenderer;
}  // namespace

TextRenderer& textRenderer() { return *g_renderer; }
// g_renderer never becomes null: passing null brings back the renderer that was there at the
// start. The object is not owned and must live for as long as it is set. The pointer has no lock,
// so change it only when no other thread is drawing text.
void setTextRenderer(TextRenderer* r) { g_renderer = r ? r : &g_nullRenderer; }

}  // namespace dnc::platform

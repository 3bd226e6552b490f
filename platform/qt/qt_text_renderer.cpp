/*
 * Turns text into a mask of outside, cell and ink by painting it on an off-screen image and
 * reading the colours back. measure and render both take font and metrics from fontsFor, so a
 * measured size agrees with the cell that is drawn. The kept fonts are shared state, bounded in
 * number and dropped through releaseFonts.
 */
#include "platform/qt/qt_text_renderer.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cctype>

namespace dnc::platform::qt {

namespace {

std::string lower(std::string s) {
    // The cast matters for bytes above 127, which may be negative as char; tolower is undefined
    // for such values.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

QFont fontFor(const TextStyle& s) {
    QFont f(QString::fromStdString(fontFamilyFor(s.face)));
    // Qt refuses pixel sizes of zero or less, so the smallest is 1.
    f.setPixelSize(std::max(1, s.pixelSize));
    f.setBold(s.bold);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
    f.setKerning(false);
    return f;
}

}  // namespace

std::string fontFamilyFor(const std::string& face) {
    const std::string f = lower(face);
    if (f == "microsoft sans serif" || f == "ms sans serif" || f == "arial" || f == "tahoma")
        return "Liberation Sans";
    if (f == "times new roman") return "Liberation Serif";
    if (f == "courier new" || f == "courier") return "Liberation Mono";
    if (f.empty()) return "DejaVu Sans";
    // An unlisted face passes through in its own spelling, not the lowered one.
    return face;
}

const QtTextRenderer::Fonts& QtTextRenderer::fontsFor(const TextStyle& style) {
    // The key holds every style field that fontFor reads; a new one must join it, or different
    // styles would share a font.
    auto key = std::make_tuple(style.face, style.pixelSize, style.bold);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return *it->second;
    // This frees every entry, so a reference from an earlier call must not be used after another
    // call. measure and render each call once and let go on return.
    if (fonts_.size() >= 64) fonts_.clear();  // faces come from the program, but stay bounded
    QFont f = fontFor(style);
    auto made = std::make_unique<Fonts>(Fonts{f, QFontMetrics(f)});
    return *fonts_.emplace(std::move(key), std::move(made)).first->second;
}

TextSize QtTextRenderer::measure(const TextStyle& style, const std::string& utf8) {
    const QFontMetrics& fm = fontsFor(style).metrics;
    return {fm.horizontalAdvance(QString::fromStdString(utf8)), fm.height()};
}

TextMask QtTextRenderer::render(const TextStyle& style, const std::string& utf8, int angleTenths) {
    const Fonts& fonts = fontsFor(style);
    const QFont& font = fonts.font;
    const QFontMetrics& fm = fonts.metrics;
    const QString text = QString::fromStdString(utf8);
    const int w = fm.horizontalAdvance(text), h = fm.height();
    TextMask m;
    if (w <= 0 || h <= 0) return m;
    // Screen angles turn counter-clockwise; y grows downward, so Qt turns by the negative angle.
    QTransform turn;
    turn.rotate(-angleTenths / 10.0);
    // Glyphs may reach a little past their advance (italics, overhangs): leave room.
    const QRectF cell(0, 0, w, h);
    // At 900 tenths a 30 by 12 cell, widened to -2..32 by -2..14, lands on x -2..14 and y -32..2,
    // so x0 is -2, y0 is -32 and the mask is 16 by 34.
    const QRect box = turn.mapRect(cell.adjusted(-2, -2, 2, 2)).toAlignedRect();
    QImage img(box.size(), QImage::Format_RGB32);
    img.fill(Qt::black);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        // Points are turned first and then shifted, because the next call combines the turn in
        // front of this translation. The shift brings the box's corner to pixel (0, 0).
        p.translate(-box.left(), -box.top());
        p.setTransform(turn, true);
        p.fillRect(cell, QColor(0, 0, 255));
        p.setFont(font);
        p.setPen(QColor(255, 0, 0));
        // drawText places the baseline, so the ascent puts the top of the cell at y = 0.
        p.drawText(QPointF(0, fm.ascent()), text);
    }
    m.x0 = box.left();
    m.y0 = box.top();
    m.width = box.width();
    m.height = box.height();
    m.cells.resize(static_cast<size_t>(m.width) * m.height);
    for (int y = 0; y < m.height; ++y) {
        const QRgb* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        uint8_t* out = m.cells.data() + static_cast<size_t>(y) * m.width;
        // Glyph pixels that reach past the blue cell still count as Ink; untouched black is
        // Outside.
        for (int x = 0; x < m.width; ++x)
            out[x] = qRed(row[x]) >= 128 ? TextMask::Ink : qBlue(row[x]) >= 128 ? TextMask::Cell : TextMask::Outside;
    }
    return m;
}

}  // namespace dnc::platform::qt

#pragma once
// Text for the bitmaps through QPainter, without antialiasing; the faces the windows name are
// mapped to the metric-compatible Liberation fonts.
#include <QFont>
#include <QFontMetrics>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "platform/text_renderer.h"

namespace dnc::platform::qt {

class QtTextRenderer final : public TextRenderer {
public:
    TextSize measure(const TextStyle& style, const std::string& utf8) override;
    TextMask render(const TextStyle& style, const std::string& utf8, int angleTenths) override;
    // Drops the kept fonts: they must not outlive the application (see installQtPlatform).
    void releaseFonts() { fonts_.clear(); }

private:
    // Resolving a font and its metrics costs more than drawing a short text, and the windows
    // use a handful of styles: each is made once.
    struct Fonts {
        QFont font;
        QFontMetrics metrics;
    };
    const Fonts& fontsFor(const TextStyle& style);
    std::map<std::tuple<std::string, int, bool>, std::unique_ptr<Fonts>> fonts_;
};

// The installed family for a face name of the windows.
std::string fontFamilyFor(const std::string& face);

}  // namespace dnc::platform::qt

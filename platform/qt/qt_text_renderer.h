#pragma once
// Text for the bitmaps through QPainter, without antialiasing; the faces the windows name are
// mapped to the metric-compatible Liberation fonts.
#include <string>

#include "platform/text_renderer.h"

namespace dnc::platform::qt {

class QtTextRenderer final : public TextRenderer {
public:
    TextSize measure(const TextStyle& style, const std::string& utf8) override;
    TextMask render(const TextStyle& style, const std::string& utf8, int angleTenths) override;
};

// The installed family for a face name of the windows.
std::string fontFamilyFor(const std::string& face);

}  // namespace dnc::platform::qt

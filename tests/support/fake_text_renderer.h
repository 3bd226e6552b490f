#pragma once
// A text renderer for model-tier tests: every character is a cell of a fixed width (the blank
// its own width) and height; the glyph is the cell without its last column and its top and
// bottom rows. Rotation is not drawn.
#include <string>

#include "platform/text_renderer.h"

namespace dnc::test {

class FakeTextRenderer final : public platform::TextRenderer {
public:
    int charWidth = 3;
    int blankWidth = 3;
    int height = 5;
    int calls = 0;

    platform::TextSize measure(const platform::TextStyle&, const std::string& s) override;
    platform::TextMask render(const platform::TextStyle&, const std::string& s, int) override;

};

// Installs a renderer for the life of the object.
class RendererScope {
public:
    explicit RendererScope(platform::TextRenderer* r) { platform::setTextRenderer(r); }
    ~RendererScope() { platform::setTextRenderer(nullptr); }
};

}  // namespace dnc::test

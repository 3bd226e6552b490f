/*
 * Gives text a predictable size and shape, so expected pixels can be worked out by hand from the
 * public widths and height. Both methods split the text with the same helper, which keeps the mask
 * as wide as the measured size.
 */
#include "support/fake_text_renderer.h"

#include <vector>

namespace dnc::test {

namespace {
// One entry per character, not per byte: UTF-8 continuation bytes (10xxxxxx) are skipped. "Я б"
// has five bytes and gives false, true, false.
std::vector<bool> blanks(const std::string& s) {
    std::vector<bool> r;
    for (size_t i = 0; i < s.size(); ++i)
        if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) r.push_back(s[i] == ' ');
    return r;
}
}  // namespace


platform::TextSize FakeTextRenderer::measure(const platform::TextStyle&, const std::string& s) {
    ++calls;
    int w = 0;
    for (bool b : blanks(s)) w += b ? blankWidth : charWidth;
    return {w, height};
}

platform::TextMask FakeTextRenderer::render(const platform::TextStyle& st, const std::string& s, int) {
    platform::TextMask m;
    // Going through measure also raises the call counter, so one render counts as one call.
    m.width = measure(st, s).width;
    m.height = height;
    m.cells.assign(static_cast<size_t>(m.width) * m.height, platform::TextMask::Cell);
    int x = 0;
    for (bool b : blanks(s)) {
        int w = b ? blankWidth : charWidth;
        if (!b)
            for (int j = 1; j < height - 1; ++j)
                for (int i = 0; i < w - 1; ++i)
                    m.cells[static_cast<size_t>(j) * m.width + x + i] = platform::TextMask::Ink;
        x += w;
    }
    return m;
}

}  // namespace dnc::test

// Any bytes as a BMP file: what decodes encodes again, bottom-up and top-down, and decodes to the
// same picture.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/bitmap.h"

using dnc::platform::Bitmap;
using dnc::platform::BitmapError;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Bitmap a;
    try {
        a = Bitmap::decodeBmp(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.bmp");
    } catch (const BitmapError&) {
        return 0;
    }
    for (bool topDown : {false, true}) {
        const Bitmap b = Bitmap::decodeBmp(a.encodeBmp(topDown), "again.bmp");
        if (!(a == b)) std::abort();
    }
    return 0;
}

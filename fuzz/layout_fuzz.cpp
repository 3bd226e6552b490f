// Any bytes as Data.dat: the load builds a model or reports; a built model then sets up the
// keypad, builds the diagram over the built-in line's picture and runs two model seconds, each
// step guarded as the program guards its events.
#include <cstdint>

#include "core/clock_picture.h"
#include "console/diagram.h"
#include "console/manipulator.h"
#include "core/clock.h"
#include "core/errors.h"
#include "core/layout_reader.h"
#include "fuzz/fuzz_support.h"
#include "platform/bitmap.h"

using namespace dnc;

namespace {
platform::Bitmap g_diagram_picture;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUp();
    g_diagram_picture = platform::Bitmap::loadBmp(DNC_SOURCE_DIR "/data/builtin/Kavo.bmp");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::freshModel();
    if (!LoadLayout(fuzz::bytes(data, size), false)) return 0;
    Screen screen;
    screen.monitors = {{1920, 1080}};
    const bool built = GuardEvent([&] {
        CreateKeypad();
        ProrisMnemoshemi(screen, g_diagram_picture);
        RepaintLamps();
        PaintClock();
    });
    if (!built) return 0;
    Timer1_Enabled = true;
    for (int tenth = 0; tenth < 20; ++tenth) GuardEvent(TickBody);
    return 0;
}

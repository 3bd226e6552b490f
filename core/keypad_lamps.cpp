/*
 * Lights and darkens the keypad's lamps by recolouring pixels of its picture in place.
 * SetKeypadLampShades has to fill the two shade tables first; UstZvetLampManip then looks up each
 * pixel of the lamp's rectangle in them and writes the same shade class in the wanted state.
 */
#include "core/keypad_lamps.h"

#include "core/palette.h"
#include "platform/window_hooks.h"

namespace dnc {

platform::Bitmap Image_Manip(640, 480, platform::PixelFormat::Rgb24);
std::array<platform::Colour, 5> KeypadLampsOff{}, KeypadLampsOn{};

using platform::Colour;

namespace {
constexpr Colour kBlack = 0x000000;
}  // namespace

void SetKeypadLampShades(Colour panel, Colour plate) {
    const Colour Y = KeypadYellow;
    Colour S = SrednZvet(plate, panel), T = SrednZvet(Y, panel);
    KeypadLampsOff = {plate, 0x464646, S, SrednZvet(S, plate), SrednZvet(S, panel)};
    KeypadLampsOn = {Y, SrednZvet(Y, SrednZvet(Y, kBlack)), T, SrednZvet(T, Y), SrednZvet(T, panel)};
}

KeypadLampRect KeypadLampPlace(int lamp) {
    if (lamp >= 1 && lamp <= 16) {
        // Two rows of eight plates: lamp 10 gives c = 1 and r = 1, so the rectangle runs from 188,
        // 402 to 226, 412.
        int c = (lamp - 1) % 8, r = (lamp - 1) / 8;
        return {143 + 45 * c, 347 + 55 * r, 181 + 45 * c, 357 + 55 * r};
    }
    switch (lamp) {
        case 17: return {152, 55, 190, 65};
        case 18: return {450, 55, 488, 65};
        case 19: return {137, 297, 160, 303};
        default: return {480, 297, 503, 303};
    }
}

void UstZvetLampManip(int lamp, bool on) {
    if (lamp < 1 || lamp > 19) lamp = 20;
    KeypadLampRect p = KeypadLampPlace(lamp);
    const Colour B = Image_Manip.pixel(0, 0);
    const auto& k = on ? KeypadLampsOn : KeypadLampsOff;
    for (int y = p.y1; y <= p.y2; ++y)
        for (int x = p.x1; x <= p.x2; ++x) {
            Colour c = Image_Manip.pixel(x, y);
            // Black and the colour of the picture's corner are left alone, even where a shade
            // table holds the same colour.
            if (c == kBlack || c == B) continue;
            for (size_t i = 0; i < 5; ++i)
                if (c == KeypadLampsOff[i] || c == KeypadLampsOn[i]) {
                    Image_Manip.setPixel(x, y, k[i]);
                    break;
                }
        }
    platform::windows().keypadChanged();
}

void ResetKeypadLamps() {
    KeypadLampsOff = {};
    KeypadLampsOn = {};
    Image_Manip = platform::Bitmap(640, 480, platform::PixelFormat::Rgb24);
}

}  // namespace dnc

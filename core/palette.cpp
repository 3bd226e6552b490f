/*
 * Derives the diagram's colours from the settings and holds them in shared globals. UstPalitru
 * scales the background by the brightness, has setDerived refresh the blends, then tells the
 * windows and rewrites the picture's palette, which CurrentPalette computes from Zvet_Fona. Until
 * its first call the values come from ResetPalette, run by a static object at start-up.
 */
#include "core/palette.h"

#include <algorithm>

#include "core/settings.h"
#include "platform/window_hooks.h"

namespace dnc {

Colour Zvet_Fona;
Colour Zvet_Fona_Ten;
Colour Zvet_Ser_Ten, Zvet_Ser_Fon;
Colour Zvet_Jolt_Ten, Zvet_Jolt_Fon;
Colour Zvet_Kras_Ten, Zvet_Kras_Fon;
Colour Zvet_Zel_Ten, Zvet_Zel_Fon;
platform::TextStyle DiagramFont;

namespace {

// round(n / d) for n >= 0, d > 0, halves to the even neighbour, without floating error.
int32_t roundHalfEven(int64_t n, int64_t d) {
    // 5 / 2 leaves q = 2 with a tie and stays 2; 7 / 2 leaves q = 3, odd, and becomes 4.
    int64_t q = n / d, r = n % d;
    if (2 * r > d || (2 * r == d && q % 2 != 0)) ++q;
    return static_cast<int32_t>(q);
}

void setDerived(Colour f) {
    Zvet_Fona = f;
    Zvet_Fona_Ten = SrednZvet(f, Colour_Black);
    Zvet_Ser_Ten = SrednZvet(Colour_Grey, Colour_Black);
    Zvet_Ser_Fon = SrednZvet(Colour_Grey, f);
    Zvet_Jolt_Ten = SrednZvet(Colour_Yellow, Colour_Black);
    Zvet_Jolt_Fon = SrednZvet(Colour_Yellow, f);
    Zvet_Kras_Ten = SrednZvet(Colour_Red, Colour_Black);
    Zvet_Kras_Fon = SrednZvet(Colour_Red, f);
    Zvet_Zel_Ten = SrednZvet(Colour_Green, Colour_Black);
    Zvet_Zel_Fon = SrednZvet(Colour_Green, f);
}

// Must stand below the globals: initialisation within a file runs in order of definition, so
// DiagramFont is constructed before ResetPalette assigns it.
struct StartValues {
    StartValues() { ResetPalette(); }
} startValues;

}  // namespace

Colour SrednZvet(Colour a, Colour b) {
    Colour r = 0;
    // Channels are averaged one at a time so that no sum carries into its neighbour: yellow
    // 0x40FFFF with black gives 0x208080.
    for (int s = 0; s < 24; s += 8) {
        int64_t sum = int64_t((a >> s) & 0xFF) + int64_t((b >> s) & 0xFF);
        r |= static_cast<Colour>(roundHalfEven(sum, 2)) << s;
    }
    return r;
}

std::vector<Colour> PaletteForBackground(Colour f) {
    std::vector<Colour> p(16);
    p[Slot_Black] = Colour_Black;
    p[Slot_Background] = f;
    p[Slot_BackgroundShade] = SrednZvet(f, Colour_Black);
    const Colour lamps[4] = {Colour_Grey, Colour_Yellow, Colour_Red, Colour_Green};
    // Lamp i fills three slots from 3 + 3i, so red (i = 2) takes 9, 10 and 11. The array follows
    // the slot order, not the colour codes.
    for (int i = 0; i < 4; ++i) {
        p[3 + 3 * i] = lamps[i];
        p[4 + 3 * i] = SrednZvet(lamps[i], Colour_Black);
        p[5 + 3 * i] = SrednZvet(lamps[i], f);
    }
    p[Slot_Cyan] = Colour_Cyan;
    return p;
}

std::vector<Colour> CurrentPalette() { return PaletteForBackground(Zvet_Fona); }

void UstPalitru(platform::Bitmap* diagram) {
    const int64_t brightness = Nastr.TrackBar_Yarkost;
    // Brightness is a percentage: a setting of 200 at 150 gives 300, cut to 255 so that it cannot
    // spill into the next channel.
    auto channel = [&](int32_t setting) -> Colour {
        int64_t n = int64_t(setting) * brightness;
        if (n <= 0) return 0;
        return static_cast<Colour>(std::min(roundHalfEven(n, 100), 255));
    };
    const Colour f = channel(Nastr.SpinEdit_Fon_Blue) << 16 |
                     channel(Nastr.SpinEdit_Fon_Green) << 8 | channel(Nastr.SpinEdit_Fon_Red);
    setDerived(f);
    platform::windows().backgroundChanged();  // the labels on the diagram take the new colour
    if (diagram && diagram->paletteSize() == 16) diagram->setPalette(CurrentPalette());
}

void RisPryamoug(platform::Bitmap& canvas, int x, int y, int w, int h, Colour c) {
    canvas.fillRect(x, y, x + w, y + h, canvas.valueOf(c));
}

std::string VyravnStr(const std::string& text, int n, const platform::TextStyle& font) {
    std::string r = text;
    // Text already this wide, or any text with n of 0 or less, comes back unchanged.
    const int target = 6 * n;
    int width = platform::Bitmap::textSize(r, font).width;
    while (width < target) {
        std::string longer = " " + r;
        int w = platform::Bitmap::textSize(longer, font).width;
        if (w <= width) break;  // a blank that adds no width would loop for ever
        r = std::move(longer);
        width = w;
    }
    return r;
}

void ResetPalette() {
    setDerived(Colour_InitialBackground);
    DiagramFont = platform::TextStyle{"MS Sans Serif", platform::pointsToPixels(9), false};
}

}  // namespace dnc

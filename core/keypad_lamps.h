#pragma once
// The keypad's picture and its lamps: the station plates, "ЗАДАНИЕ", "МАНЕВРЫ" and the two bars.
// The interlocking lights them; console/manipulator draws the rest of the keypad.
#include <array>

#include "platform/bitmap.h"

namespace dnc {

extern platform::Bitmap Image_Manip;  // 640 x 480, RGB24

// The key colours the code relies on.
constexpr platform::Colour KeypadYellow = 0x40FFFF;

// The five shade classes of a lamp, off and lit.
extern std::array<platform::Colour, 5> KeypadLampsOff, KeypadLampsOn;

// The lamp shades from the panel and the plate colour.
void SetKeypadLampShades(platform::Colour panel, platform::Colour plate);

struct KeypadLampRect { int x1, y1, x2, y2; };
// Where a lamp lies: 1..16 the station plates, 17 "ЗАДАНИЕ", 18 "МАНЕВРЫ", 19 and 20 the bars.
KeypadLampRect KeypadLampPlace(int lamp);

// Lamp 1..16 the plate of that station key, 17 "ЗАДАНИЕ", 18 "МАНЕВРЫ", 19 and 20 the bars.
void UstZvetLampManip(int lamp, bool on);

void ResetKeypadLamps();

}  // namespace dnc

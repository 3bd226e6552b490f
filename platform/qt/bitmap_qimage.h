#pragma once
// A model picture as a Qt image, for showing it in a window: the one converter of the window
// tier.
#include <QImage>

#include "platform/bitmap.h"

namespace dnc::platform::qt {

// The picture's own pixels seen as an image, without copying them: an indexed picture as
// Format_Indexed8 with its palette as the colour table, an RGB24 picture as Format_RGBX8888.
// The image is valid while the picture keeps its size; it shows the palette of the moment of
// the call. whiteClear: palette white is transparent (a layer drawn over another picture).
QImage ToQImage(const Bitmap& b, bool whiteClear = false);

}  // namespace dnc::platform::qt

#pragma once
// A model picture as a Qt image, for showing it in a window.
#include <QImage>

#include "platform/bitmap.h"

namespace dnc::platform::qt {

QImage VQImage(const Bitmap& b);

}  // namespace dnc::platform::qt

#pragma once
// The hauls between the stations on the mimic diagram: a black channel from one station's track
// end to the next station's track start, with section lamps, block signals, direction arrows and
// the consent lamps, every piece copied from the glyph strip. Records that do not fit the
// picture are marked in red or yellow.
#include <cstdint>

#include "core/data_file.h"

namespace dnc {

// One record of Data_Graph_Peregon drawn on Image_mnem for the view DiagramView.
void DrawHaul(const HaulDrawingRecord& v, bool allBlockSections);
// Every record of the block, in order, up to its terminator.
void DrawHauls(bool allBlockSections);

}  // namespace dnc

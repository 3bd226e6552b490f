#pragma once
// The normative graph: the threads of the four timetable blocks on the normative sheet of the
// main station list, drawn once and kept in GDP.bmp.
#include <cstdint>
#include <string>

#include "graphs/canvas.h"
#include "platform/bitmap.h"

namespace dnc {

// The colour of a thread by its block and number: passenger red (yellow above 950 with the
// graph flag), freight olive, purple, teal or black by number.
platform::Colour normativeColour(uint8_t block, uint16_t N);

class TForm_GDP {
public:
    bool created = false;
    platform::Bitmap Image_GDP;
    Canvas Canvas_GDP{Image_GDP};

    // The window's creation, model side: GDP.bmp when it fits the layout (size, depth), else the
    // empty normative sheet and the blocks in the order 2, 3, 0, 1.
    bool FormCreate();
    // One block's threads: 0 even passenger, 1 odd passenger, 2 even freight, other odd freight.
    void Ris_Nit_GDP(uint8_t block);
    // "H:MM  station" at picture point (x, y), or "".
    std::string Podskazka(int x, int y) const;
    // The close writes GDP.bmp when it is missing, or when the one there did not fit.
    bool mustSave() const;
    void savePicture() const;

    void reset();

private:
    bool rejected_ = false;
};

extern TForm_GDP Form_GDP;

}  // namespace dnc

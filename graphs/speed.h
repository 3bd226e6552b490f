#pragma once
// The speed graphs: one band per train of kinds 1..6 in list order, plotted by the movement at
// the cursor X_Graf_Skor of the current model second; the picture survives a restart in
// Speed.bmp.
#include <cstdint>
#include <string>

#include "graphs/canvas.h"
#include "platform/bitmap.h"

namespace dnc {

// The picture is as wide as a 1016-px window less its frame (so the plot to x = 990 fits);
// each band is 110 px high under a 30-px header.
constexpr int kSpeedWidth = 1008;

// The x of the current second on the speed graphs; header bytes 13-14 of the state.
extern uint16_t X_Graf_Skor;
extern platform::Bitmap Image_speed;
extern Canvas Canvas_Speed;
extern bool SpeedGraphsCreated;  // the window (and its picture) exists

// Scrolls the graphs by 8 minutes when the cursor has reached the right edge (every tenth).
void SdvigGrafSkorost();
// Adds the band of a train just added to the list, at the bottom.
void Dob_setku_poezda();
// Removes band number band (from 0) of a train about to leave the list; the bands below move up.
void Ubr_setku_poezda(int32_t band);
// A pixel of the picture, 0xBBGGRR.
void Speed_Pixel(int32_t x, int32_t y, uint32_t colour);
// A band's label: silver brush, the train's colour; the text is written at (28, y0 - 85) when
// given (whole seconds only), otherwise only the colours are set. The label is kept to its box
// and reaches the picture by FlushSpeedLabels, which whatever reads the picture calls first.
void Speed_Label(int32_t band, uint32_t colour, const std::string* text);
// Writes the labels given since the picture was last read, as writing each when it was given
// would have left the picture.
void FlushSpeedLabels();

// Start-up: reads Speed.bmp when it belongs to the restored trains (its height is that of their
// bands, and it is not older than Save.sav); true when it does.
bool loadSavedSpeedPicture();
// Start-up: the saved cursor, or Sekunda + 29 when the speed picture is drawn anew.
void SetSpeedGraphX(bool restart, uint8_t saved_hi, uint8_t saved_lo, uint8_t second);
// The window's creation, model side: the picture read at start-up, or a new one with the bands
// of the trains and the 17 minute labels from now.
void speedFormCreate();
void saveSpeedPicture();

void ResetSpeedGraphs();

}  // namespace dnc

#pragma once
// The speed graphs: one band per train of kinds 1..6 in list order, the cursor X_Graf_Skor of
// the current model second. The picture and its canvas come with the speed graphs window; until
// then its routines are hooks that the movement calls and that do nothing while empty.
#include <cstdint>
#include <functional>
#include <string>

namespace dnc {

// The x of the current second on the speed graphs; header bytes 13-14 of the state.
extern uint16_t X_Graf_Skor;

// Scrolls the graphs when the cursor reaches the right edge (every tenth).
extern std::function<void()> SdvigGrafSkorost;
// Adds a band for a new train at the bottom; removes band m (from 0), moving those below up.
extern std::function<void()> Dob_setku_poezda;
extern std::function<void(int32_t band)> Ubr_setku_poezda;
// A pixel of the speed picture, 0xBBGGRR.
extern std::function<void(int32_t x, int32_t y, uint32_t colour)> Speed_Pixel;
// A band's label: silver brush, the train's colour; the text is written at (28, y0 - 85) when
// given (whole seconds only), otherwise only the colours are set.
extern std::function<void(int32_t band, uint32_t colour, const std::string* text)> Speed_Label;

// Start-up: the saved cursor, or Sekunda + 29 when there is no speed picture or no train.
void UstXGrafSkor(bool restart, uint8_t saved_hi, uint8_t saved_lo, uint8_t sekunda);

void SbrosSpeedGraphs();

}  // namespace dnc

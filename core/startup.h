#pragma once
// The model's side of the main window's creation and close.
#include <functional>
#include <string>

namespace dnc {

// Saves one picture of the graph windows under the name given ("Speed.bmp", "GDP.bmp",
// "PGD.bmp"); set by those windows. The close decides which pictures are written.
extern std::function<void(const std::string& name)> Zakr_SohrKartinku;

// Creation: reads Data.dat, restores Save.sav or makes a fresh start, and takes the clock and
// the console state from the state header. False when a data error ended the start
// (Osh_Dannyh = 1).
bool SozdanieModeli();

// Close: false when the close is refused (a selector message is on screen). Otherwise saves the
// state unless a data error was reported, releases the model and sets Zakrytie.
bool ZakrytieModeli();

// True when the last creation found no Save.sav.
bool SvezhijStart();

}  // namespace dnc

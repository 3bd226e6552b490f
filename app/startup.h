#pragma once
// The model's side of the main window's creation and close.
#include <functional>
#include <string>
#include <vector>

namespace dnc {

// Creation: reads Data.dat, restores Save.sav or makes a fresh start, and takes the clock and
// the console state from the state header. False when a data error ended the start
// (Osh_Dannyh = 1).
bool CreateModel();

// The graph pictures the close writes, in order: the speed graph when there are trains, the
// normative graph when it has no picture yet (or its picture did not fit), the pencil layer.
std::vector<std::string> PicturesAtClose();

// Close: false when the close is refused (a selector message is on screen). Otherwise saves the
// state unless a data error was reported, releases the model and sets Zakrytie.
bool CloseModel();

// True when the last creation found no Save.sav.
bool FreshStart();

// Forgets what the last creation found.
void ResetStartup();

}  // namespace dnc

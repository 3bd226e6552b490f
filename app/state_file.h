#pragma once
// The state file Save.sav: ten marked sections of the model's changing state, rebuilt every model
// second, written by the automatic save and the close, dumped on an internal error, and read
// back at start-up into the model built from Data.dat. It sits above every record it writes.
#include <cstdint>
#include <functional>
#include <string>

#include "core/state.h"

namespace dnc {

// ---- What other modules give the state file ----

// A header field owned by a Part not built yet (speed graph, order number, automatic
// formation): its getter is read at each rebuild, after the fields the state module fills
// itself. A byte without a source keeps its value (zero, or as restored). Replaced by a direct
// write in FillStateHeader when the owner lands.
void UstIstochnikSost(int byteIndex, int width, std::function<uint32_t()> value);


// ---- Rebuild and save ----

void FillStateHeader();
// Rebuilds Potok_Sost from the model.
void BuildStateImage();
// Rebuilds the image; with files = 1 also writes Save.sav (rotating the older copies) and the
// graph pictures, unless saving is not allowed or a data error has been reported.
void SohrSost(uint8_t files);
// The older copies: numbered Save01.sav .. SaveNN.sav, or Save.bak when n is 0.
void RotateSaves(int n);
// The tick's step at tenth 0: rebuild, and the automatic save when it is due.
void StateImageStep();

// ---- Restore ----

enum class RestoreResult { NoFile, Restored, Failed };

// Reads an image into the model built from Data.dat. Throws StateFormatError on a format error;
// returns false on a version error.
bool ReadStateImage(const std::string& data);
// The start-up step: no Save.sav is a fresh start; a bad one is shown, Osh_Dannyh := 1.
RestoreResult RestoreState();

// Returns the state module's globals to their start values; every header source is dropped.
void ResetStateFile();

}  // namespace dnc

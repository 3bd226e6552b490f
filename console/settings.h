#pragma once
// The settings of the settings window as one record, named after its controls; the window edits
// it, the model reads it when it needs a value.
#include <cstdint>

namespace dnc {

struct TNastroyki {
    int32_t SpinEdit_Fon_Blue = 80;   // console background, 0..255 per channel
    int32_t SpinEdit_Fon_Green = 128;
    int32_t SpinEdit_Fon_Red = 80;
    int32_t TrackBar_Yarkost = 100;   // brightness in per cent, 50..150
};

extern TNastroyki Nastroyki;

// Back to the defaults.
void SbrosNastroek();

}  // namespace dnc

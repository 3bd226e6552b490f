#include "graphs/speed.h"

namespace dnc {

uint16_t X_Graf_Skor = 0;
std::function<void()> SdvigGrafSkorost;
std::function<void()> Dob_setku_poezda;
std::function<void(int32_t)> Ubr_setku_poezda;
std::function<void(int32_t, int32_t, uint32_t)> Speed_Pixel;
std::function<void(int32_t, uint32_t, const std::string*)> Speed_Label;

void UstXGrafSkor(bool restart, uint8_t saved_hi, uint8_t saved_lo, uint8_t sekunda) {
    X_Graf_Skor = restart ? static_cast<uint16_t>(sekunda + 29)
                          : static_cast<uint16_t>(saved_hi << 8 | saved_lo);
}

void SbrosSpeedGraphs() { X_Graf_Skor = 0; }

}  // namespace dnc

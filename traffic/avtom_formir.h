#pragma once
// The non-scheduled freight trains of the built-in line: four streams against daily quotas.
#include <cstdint>

namespace dnc {

// Trains made by each stream since the last noon (header bytes 26..29 of the state).
extern uint8_t Kol_Avt_Form[4];

// Once per model second (tenth 0) while the setting is on: the noon reset and the four streams.
void Avtom_Formir();

void ResetAutomaticFreight();

}  // namespace dnc

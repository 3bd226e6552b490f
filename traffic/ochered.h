#pragma once
// How a formation queue takes and places its trains (TOchered_Form's Dobav, Obr and UstMinVrem,
// declared with the queue records in core/ochered.h), and the lateness and delays they use.
#include <cstdint>

#include "core/ochered.h"

namespace dnc {

// Lateness against the formation plan in minutes, a multiple of 5; 1 without a plan record.
int32_t VichOtklOtGrafika(const TRec_Poezd_Ochered& r);
// A random delay in minutes, mostly small, up to about 10 + limit.
int32_t SluchZaderj(int32_t limit);

}  // namespace dnc

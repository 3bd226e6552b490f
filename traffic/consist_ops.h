#pragma once
// The operations that change a consist on the spot: reversing a standing train, uncoupling a
// locomotive (with units) into a record of its own, and coupling a train to the record ahead.
#include <cstdint>

#include "core/poezd.h"

namespace dnc {

// Reverses a standing train; keep 1 leaves the locomotive designations where they are.
void Razvorot(TRec_Poezd& p, uint8_t keep);
// Uncouples the locomotive of the head end (end 0) or tail end (1) with n units into a new
// kind-5 record appended to the list.
void Otcepka(TRec_Poezd& p, int32_t n, int32_t end);
// Couples train a to the record at index into one record: 0 refused, 1 the other kept its kind,
// 2 the other, a consist without locomotive, is a train again. The caller removes a.
uint8_t Pricepka(TRec_Poezd& a, uint8_t index);

// The band of a record on the speed graphs: the records of kinds 1..6 before it.
int32_t BandOf(const TRec_Poezd& p);
// Appends an empty record as TPoezd::Dobav does, pausing the clock first when the list is full
// and has no copy to give way, so no tick runs while the refusal is on screen.
TRec_Poezd* AppendRecord(int32_t* removed);

extern const char* const CoupleLocoText;
extern const char* const CoupleSectionText;

}  // namespace dnc

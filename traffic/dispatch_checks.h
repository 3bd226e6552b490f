#pragma once
// What a duty officer asks before sending a train over the single-track line: the next station
// and the departure haul, whether a departure would jam a station of the built-in line, whether
// a station has room for what approaches it, how soon trains arrive and passenger trains leave,
// and whether a train may go before the others. They only read the model; their internal
// errors are the only writes.
#include <cstdint>
#include <optional>

#include "traffic/ochered.h"
#include "core/poezd.h"

namespace dnc {

// Minutes of the checks: no such event, and a train that is there but has no timetable time.
inline constexpr int32_t NoEvent = 65535;
inline constexpr int32_t NoTime = 65520;

// The ban on odd departures from station 54 (the popup order sets it; header byte 30).
extern uint8_t Zapret_Pok;

// The queue whose trains enter the built-in line at station 54, and the code of its approach.
inline constexpr size_t kQueueOf54 = 5;
inline constexpr uint8_t kApproachOf54 = 55;
// Queue 5's head, or nullptr when there is no such queue or it is empty.
const TRec_Poezd_Ochered* HeadOfQueue5();

uint8_t VichSledStPoezda(const TRec_Poezd& p, uint8_t code);
uint8_t SledStVNapr(uint8_t code, uint8_t direction, uint8_t destination);
uint8_t VichPerOtpr(const TRec_Poezd& p, uint8_t code);

// Capacity conditions of the built-in line's stations 41..54 (k 0..2, 4..13).
int32_t VichVozmOtprSostNaSt_u1(uint8_t c, uint8_t k, int32_t m, uint8_t a, uint8_t b);
// kind is the kind of the train in question; haul 255 means every haul of the station.
bool ProvVozmPriemaNaSt(uint8_t kind, uint8_t haul, uint8_t direction, uint8_t code);
// trainClass 0 trains other than passenger and suburban, 1 passenger and suburban.
uint16_t VichVremPribSPer(uint8_t haul, uint8_t direction, uint8_t trainClass);
// n: the next station the train must head for (255 any); t: 0, 1 or 2.
int32_t VichVremDoSobyt(uint8_t c, uint8_t n, uint8_t d, uint8_t t);
bool VozmOtprPervPoezd(uint8_t c, uint16_t section, uint8_t d, uint8_t o);
bool ProvOtprRanshe(uint8_t c, uint16_t section, uint8_t d);
bool ProvOtprSPer(uint8_t c, uint8_t haul, uint8_t d);

// Shared by the departure decision.
// The section record, or nullptr for 0 and numbers outside the list.
const TRec_Sekziya* SectionOrNull(uint16_t s);
// A train head (kinds 1..6) is on the section.
bool HeadOn(uint16_t s);
// Occupied with its last move in direction d and a train head on it.
bool OccupiedWithHead(uint16_t s, uint8_t d);
// The station is in the main list (not only a code the built-in line maps past its end).
bool InMainList(uint8_t code);
// Minutes of stop left of a train standing with a required stop; none otherwise.
std::optional<int32_t> StopLeft(const TRec_Poezd& p);

void ResetDispatchChecks();

}  // namespace dnc

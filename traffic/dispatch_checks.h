#pragma once
// The dispatch checks (not built yet): each routine reaches its hook below; an empty hook
// answers "none".
#include <cstdint>
#include <functional>

#include "traffic/ochered.h"
#include "traffic/poezd.h"

namespace dnc {

inline constexpr int32_t Net_Sobyt = 65535;
inline constexpr int32_t Bez_Vremeni = 65520;

// The ban on odd departures from station 54 (the popup order sets it; header byte 30).
extern uint8_t Zapret_Pok;

inline constexpr size_t kQueueOf54 = 5;
inline constexpr uint8_t kApproachOf54 = 55;
const TRec_Poezd_Ochered* HeadOfQueue5();

int32_t VichVozmOtprSostNaSt_u1(uint8_t c, uint8_t k, int32_t m, uint8_t a, uint8_t b);
int32_t VichVremDoSobyt(uint8_t c, uint8_t n, uint8_t d, uint8_t t);
bool VozmOtprPervPoezd(uint8_t c, uint16_t sekz, uint8_t d, uint8_t o);
bool ProvOtprRanshe(uint8_t c, uint16_t sekz, uint8_t d);

struct DispatchCheckHooks {
    std::function<int32_t(uint8_t, uint8_t, int32_t, uint8_t, uint8_t)> VichVozmOtprSostNaSt_u1;
    std::function<int32_t(uint8_t, uint8_t, uint8_t, uint8_t)> VichVremDoSobyt;
    std::function<bool(uint8_t, uint16_t, uint8_t, uint8_t)> VozmOtprPervPoezd;
    std::function<bool(uint8_t, uint16_t, uint8_t)> ProvOtprRanshe;
};
extern DispatchCheckHooks Dispatch_Check_Hooks;

void SbrosDispatchChecks();

}  // namespace dnc

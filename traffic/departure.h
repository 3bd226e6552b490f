#pragma once
// The departure decision, reception tracks and free tracks (not built yet): each routine reaches
// its hook below; an empty hook answers "none" (0).
#include <cstdint>
#include <functional>

#include "traffic/ochered.h"

namespace dnc {

namespace Reshenie_Otpr {
inline constexpr uint8_t Nelzya = 0;
inline constexpr uint8_t Pozje_Marsh = 1;
inline constexpr uint8_t Pozje = 2;
inline constexpr uint8_t Mojno = 3;
}  // namespace Reshenie_Otpr

uint16_t VichSekzPoezdaNaPuti(uint16_t s, uint16_t d);
uint16_t VichSekzOtprPoezda(uint16_t s, uint16_t d);
uint8_t VichVozmOtprPoezda(uint16_t c, uint16_t s, uint16_t d, const TRec_Poezd_Ochered* q = nullptr);
uint8_t VichPutPriema(uint16_t c, uint16_t s, uint16_t d);
uint8_t VichSvobPut(uint8_t c, uint8_t vid, uint8_t napr, uint8_t K, uint8_t P, uint8_t M);

struct DepartureHooks {
    std::function<uint16_t(uint16_t, uint16_t)> VichSekzPoezdaNaPuti, VichSekzOtprPoezda;
    std::function<uint8_t(uint16_t, uint16_t, uint16_t)> VichVozmOtprPoezda, VichPutPriema;
    std::function<uint8_t(uint8_t, uint8_t, uint8_t, uint8_t, uint8_t, uint8_t)> VichSvobPut;
};
extern DepartureHooks Departure_Hooks;

}  // namespace dnc

#pragma once
// The execution of the duty officers' tasks (not built yet): each routine reaches its hook; an
// empty hook sets nothing (false).
#include <cstdint>
#include <functional>

namespace dnc {

bool VypZadanDSP_Marsh(long r, uint16_t sA, uint16_t sB, uint16_t L, uint8_t H2, uint8_t n, uint8_t g);
bool VypZadanDSP_Podhod(long r);
bool ProvZadanDSP(long r, uint8_t rejim);

struct TaskEngineHooks {
    std::function<bool(long, uint16_t, uint16_t, uint16_t, uint8_t, uint8_t, uint8_t)> VypZadanDSP_Marsh;
    std::function<bool(long)> VypZadanDSP_Podhod;
    std::function<bool(long, uint8_t)> ProvZadanDSP;
};
extern TaskEngineHooks Task_Engine_Hooks;

}  // namespace dnc

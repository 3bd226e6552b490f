#include "traffic/task_engine.h"

namespace dnc {

TaskEngineHooks Task_Engine_Hooks;

bool VypZadanDSP_Marsh(long r, uint16_t sA, uint16_t sB, uint16_t L, uint8_t H2, uint8_t n, uint8_t g) {
    auto& h = Task_Engine_Hooks.VypZadanDSP_Marsh;
    return h && h(r, sA, sB, L, H2, n, g);
}
bool VypZadanDSP_Podhod(long r) {
    auto& h = Task_Engine_Hooks.VypZadanDSP_Podhod;
    return h && h(r);
}
bool ProvZadanDSP(long r, uint8_t rejim) {
    auto& h = Task_Engine_Hooks.ProvZadanDSP;
    return h && h(r, rejim);
}

}  // namespace dnc

#include "traffic/dispatch_checks.h"

namespace dnc {

uint8_t Zapret_Pok = 0;
DispatchCheckHooks Dispatch_Check_Hooks;

const TRec_Poezd_Ochered* HeadOfQueue5() {
    if (Ochered_Form.size() <= kQueueOf54 || Ochered_Form[kQueueOf54].Count() == 0) return nullptr;
    return &Ochered_Form[kQueueOf54].GetItem(0);
}

int32_t VichVozmOtprSostNaSt_u1(uint8_t c, uint8_t k, int32_t m, uint8_t a, uint8_t b) {
    auto& h = Dispatch_Check_Hooks.VichVozmOtprSostNaSt_u1;
    return h ? h(c, k, m, a, b) : 0;
}
int32_t VichVremDoSobyt(uint8_t c, uint8_t n, uint8_t d, uint8_t t) {
    auto& h = Dispatch_Check_Hooks.VichVremDoSobyt;
    return h ? h(c, n, d, t) : Net_Sobyt;
}
bool VozmOtprPervPoezd(uint8_t c, uint16_t sekz, uint8_t d, uint8_t o) {
    auto& h = Dispatch_Check_Hooks.VozmOtprPervPoezd;
    return h ? h(c, sekz, d, o) : false;
}
bool ProvOtprRanshe(uint8_t c, uint16_t sekz, uint8_t d) {
    auto& h = Dispatch_Check_Hooks.ProvOtprRanshe;
    return h ? h(c, sekz, d) : false;
}

void SbrosDispatchChecks() { Zapret_Pok = 0; }

}  // namespace dnc

#include "traffic/departure.h"

namespace dnc {

DepartureHooks Departure_Hooks;

uint16_t VichSekzPoezdaNaPuti(uint16_t s, uint16_t d) {
    return Departure_Hooks.VichSekzPoezdaNaPuti ? Departure_Hooks.VichSekzPoezdaNaPuti(s, d) : 0;
}
uint16_t VichSekzOtprPoezda(uint16_t s, uint16_t d) {
    return Departure_Hooks.VichSekzOtprPoezda ? Departure_Hooks.VichSekzOtprPoezda(s, d) : 0;
}
uint8_t VichVozmOtprPoezda(uint16_t c, uint16_t s, uint16_t d, const TRec_Poezd_Ochered*) {
    return Departure_Hooks.VichVozmOtprPoezda ? Departure_Hooks.VichVozmOtprPoezda(c, s, d) : 0;
}
uint8_t VichPutPriema(uint16_t c, uint16_t s, uint16_t d) {
    return Departure_Hooks.VichPutPriema ? Departure_Hooks.VichPutPriema(c, s, d) : 0;
}
uint8_t VichSvobPut(uint8_t c, uint8_t vid, uint8_t napr, uint8_t K, uint8_t P, uint8_t M) {
    return Departure_Hooks.VichSvobPut ? Departure_Hooks.VichSvobPut(c, vid, napr, K, P, M) : 0;
}

}  // namespace dnc

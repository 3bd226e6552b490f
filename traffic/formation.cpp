#include "traffic/formation.h"

namespace dnc {

std::function<bool(int32_t, int32_t, int32_t, int32_t, int32_t, std::unique_ptr<TRec_Poezd_Hoz_Rab>)>
    Formir_sostav_Prikaz;

}  // namespace dnc

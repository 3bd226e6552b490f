/*
 * Empties the state image; the header Mas_Sost stays as it was.
 */
#include "core/state.h"

namespace dnc {

std::string Potok_Sost;

void SbrosSost() { Potok_Sost.clear(); }

}  // namespace dnc

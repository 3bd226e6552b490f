/*
 * Holds the one settings record and resets it by assignment.
 */
#include "console/settings.h"

namespace dnc {

TNastroyki Nastroyki;

void SbrosNastroek() { Nastroyki = TNastroyki{}; }

}  // namespace dnc

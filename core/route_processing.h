#pragma once
// What the tick does with the route requests: throws the commanded switches, sets, withdraws,
// cancels and releases routes, gives the consents, and counts the consent and indicator lamps.
#include "core/layout.h"

namespace dnc {

// Throws every commanded switch whose countdown has run out while nothing blocks it.
void ObrPerevod(TStrelka& list);
// Works both route slots of every station of the list. mainList: the list is Stanz (its stations
// can be the selected one and have route-request lamps).
void ObrMarsh(TStanz& list, bool mainList = true);
// Counts the timed indicator lamps of Stanz.
void ObrTaimer(TStanz& list);
// Counts the consent lamps of Stanz (120 s).
void ObrLampSoglas(TStanz& list);

// Forgets the consents armed in the current body.
void ResetRouteProcessing();

}  // namespace dnc

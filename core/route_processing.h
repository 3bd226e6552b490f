#pragma once
// What the tick does with the route requests: throws the commanded switches, sets, withdraws,
// cancels and releases routes, gives the consents, and counts the consent and indicator lamps.
#include "core/layout.h"

namespace dnc {

// Throws every commanded switch whose countdown has run out while nothing blocks it.
void ObrPerevod(TStrelka& spisok);
// Works both route slots of every station of the list. glavnyj: the list is Stanz (its stations
// can be the selected one and have route-request lamps).
void ObrMarsh(TStanz& spisok, bool glavnyj = true);
// Counts the timed indicator lamps of Stanz.
void ObrTaimer(TStanz& spisok);
// Counts the consent lamps of Stanz (120 s).
void ObrLampSoglas(TStanz& spisok);

// Forgets the consents armed in the current body.
void ResetRouteProcessing();

}  // namespace dnc

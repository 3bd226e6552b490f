#pragma once
// The model side of the duty-officer task dialog: routines shared across the system.
#include <cstdint>
#include <string>

namespace dnc {

// The track phrase of track n in a template ("с *-го", "на *-м", "на *-й", "*-й", "по *-му" or
// empty).
std::string Put_Str(int n, const std::string& shablon);

}  // namespace dnc

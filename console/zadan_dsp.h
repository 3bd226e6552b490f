#pragma once
// The model side of the duty-officer task dialog: routines shared across the system.
#include <cstdint>
#include <string>

namespace dnc {

// The track phrase of track n in a template ("с *-го", "на *-м", "на *-й", "*-й", "по *-му" or
// empty): "I" for 1, "IА" for 101, n - 100 + "А" above 101. Any other template shows an error box
// and leaves phrase as it was.
void Put_Str(int n, const std::string& shablon, std::string& fraza);
std::string Put_Str(int n, const std::string& shablon);

}  // namespace dnc

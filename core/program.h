#pragma once
// The program's own flags and the checks that come before any window.
#include <cstdint>
#include <string>

namespace dnc {

extern uint8_t Osh_Dannyh;    // a data error was reported: nothing is saved at the close
extern uint16_t Versiya;      // the program's version word
extern uint16_t God_Versii;   // the year shown in the About text
extern uint8_t Podsvet;       // the station highlight is on
extern uint8_t Zakrytie;      // set at the end of a clean close
extern uint8_t Soobsh_Pokaz;  // a selector message is on screen
extern uint32_t Tick_Nach;    // clock base
extern uint32_t Tick_Posl;    // last timer event that was not skipped

// The files a start needs, in the order they are checked.
extern const char* const RequiredFiles[5];

// The first required file that is missing, or an empty string when all are there.
std::string FirstMissingFile();
// Checks the required files; at the first missing one shows the box and returns false.
bool CheckRequiredFiles();

// Returns the program's own flags to their start values.
void ResetProgram();

}  // namespace dnc

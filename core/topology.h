#pragma once
// What trains, routes and hauls ask about the line: the next section, a section's length, its
// signal and whether that signal is open, and its speed limit.
#include <cstdint>

namespace dnc {

// The station code (mode 1) or the track number (any other mode) of the station track that
// holds the section; tracks of kind 6 do not count; 0 when no track holds it.
uint8_t VichStanzPutPoSekz(uint16_t section, uint8_t mode);
// Both answers of VichStanzPutPoSekz in one lookup.
struct StationTrack {
    uint8_t station = 0, track = 0;
};
StationTrack StationTrackOfSection(uint16_t section);
// A layout is built anew or a station's track list changed: the table behind
// VichStanzPutPoSekz is made again at its next question.
void ForgetTrackIndex();

// The next section in a direction for the current switch and group positions; 0 none.
uint16_t VichSledSekz(uint16_t section, uint8_t direction);
// Current length, dm; 0 on error.
uint16_t VichDlinSekz(uint16_t section);
// The lamp of the section's signal for a direction and move kind (0 train, 1 shunting); 0 none.
uint16_t NomLampSvetofor(uint16_t section, uint8_t moveKind, uint8_t direction);
// 1 when that signal is open for the move kind and leads on from this section.
uint8_t VichZvetLampSvetofor(uint16_t section, uint8_t moveKind, uint8_t direction);
// Speed limit of the section for a train kind, dm/s.
uint16_t VichSkor(uint16_t section, uint8_t trainKind);

}  // namespace dnc

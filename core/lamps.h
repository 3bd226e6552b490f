#pragma once
// Lamps of the mimic diagram and the state of track sections: the colour model and its painting,
// blinking, switch-section lamps, haul arrows, the station highlight and UstSekz, the one routine
// through which every change of a section's state goes.
#include <cstdint>
#include <functional>
#include <string>

#include "core/palette.h"

namespace dnc {

// The picture the lamps are painted into: the 4-bit diagram in the shared 16-slot palette. Set by
// the diagram's owner once it is built; while it is null lamps only store their colour.
extern platform::Bitmap* Canvas_mnem;

// The diagram palette's fixed slots, as the lamp painter names them. Lamp painting compares these
// indexes, never colours.
namespace slot {
constexpr int Black = Slot_Black;
constexpr int Background = Slot_Background;          // Zvet_Fona
constexpr int BackgroundShade = Slot_BackgroundShade;  // Zvet_Fona_Ten
constexpr int Grey = Slot_Grey;          // +1 the edge beside black, +2 the edge beside background
constexpr int Yellow = Slot_Yellow;
constexpr int Red = Slot_Red;
constexpr int Green = Slot_Green;
static_assert(Grey + 1 == Slot_GreyShade && Grey + 2 == Slot_GreyBackground && Yellow + 2 == Slot_YellowBackground &&
              Red + 2 == Slot_RedBackground && Green + 2 == Slot_GreenBackground);
}  // namespace slot

// Body slot of a lamp colour code 0..3 (grey, red, yellow, green).
int LampColourSlot(uint8_t code);

extern uint8_t Migan;      // 1 while blinking lamps show their on-phase
extern uint8_t Tek_Stanz;  // the selected station: its index in Stanz, 0 none

// Requests to UstSekz.
namespace SectionRequest {
inline constexpr uint8_t Release = 0;
inline constexpr uint8_t Occupy = 1;
inline constexpr uint8_t Lock = 2;                // lock for a direction
inline constexpr uint8_t RepaintHighlighted = 3;  // the section's switch lamps only
inline constexpr uint8_t RepaintPlain = 4;
}  // namespace SectionRequest

// Modes of PodsvetStanz; On is also the lamp code the highlight paints with (yellow).
namespace HighlightMode {
inline constexpr uint8_t Off = 0;
inline constexpr uint8_t On = 2;
}  // namespace HighlightMode

// PodsvetStanz's second argument: keep the mode as the display state (Podsvet), or repaint only.
namespace HighlightMemory {
inline constexpr uint8_t RepaintOnly = 0;
inline constexpr uint8_t Remember = 1;
}  // namespace HighlightMemory

// Modes of UstLampStrelok.
namespace SwitchLampMode {
inline constexpr uint8_t Plain = 0;
inline constexpr uint8_t WithHighlight = 1;  // yellow while the section's station is highlighted
}  // namespace SwitchLampMode

// Stores the code and repaints the lamp; codes above 3 are stored only.
void UstZvetLamp(uint32_t lamp, uint8_t code);
// Sets a colour through the blinking: a blinking lamp keeps it until it stops blinking.
void UstZvetLampStr(uint32_t lamp, uint8_t code);
// Paints every blinking lamp in its on- (1) or off-phase (0).
void MigLamp(uint8_t phase);
// Starts (1) or stops (any other value) the blinking of one lamp.
void UstMigLamp(uint32_t lamp, uint8_t on);
// The blinking step of the tick body: 2 tenths on, 7 off, counted by Sch_Mig.
void BlinkStep();
// Paints the lamps of a switch section by the switch position; mode 1 applies the highlight.
void UstLampStrelok(uint16_t section, uint8_t code, uint8_t mode);
// Paints the two arrow lamps of the haul's current direction.
void UstLampNaprPer(uint8_t haul, uint8_t code);
// Shows (2) or hides (0) the highlight of the selected station; keep 1 keeps it as the state.
void PodsvetStanz(uint8_t mode, uint8_t keep);
// Drops a pending cancellation of the train route that starts in front of the section's signal.
void SbrosOtmenMarsh(uint16_t section);
// The section state routine: request 0 free, 1 occupy, 2 lock for the direction, 3 / 4 repaint the
// section's switch lamps highlighted / plain. shunting 1 for shunting, first 1 for the first section
// behind a route's start signal.
void UstSekz(uint16_t section, uint8_t request, uint8_t direction, uint8_t shunting, uint8_t first);

void ResetLamps();

}  // namespace dnc

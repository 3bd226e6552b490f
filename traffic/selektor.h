#pragma once
// The selector and radio channel: the one way the simulated staff speak to the trainee. One call
// shows one message (a box, a question or the train number dialog) with its sound and returns
// the answer; messages opened inside a tick let the clock run on, so calls nest.
#include <cstdint>
#include <string>

namespace dnc {

struct TForm_Nomer;

// Speakers (Kody_Selektor).
namespace Kody_Selektor {
inline constexpr uint8_t System = 0;    // confirmations and refusals, no address
inline constexpr uint8_t DSP = 100;      // + station code: its duty officer, addressed by name
inline constexpr uint8_t Radio = 200;   // a driver over the radio
}  // namespace Kody_Selektor

// Modes: 0 information, 1 OK and Cancel, 2 Yes and No, 3 the train number dialog.
// Sounds: 0 none, 1 the duty officer's voice or Sound\Msg.wav, 2 Sound\Err.wav.
// Answers 1 for OK, Yes or an accepted number, else 0.
uint8_t Soobsh_Selektor(const std::string& text, uint8_t speaker, uint8_t mode, uint8_t sound,
                        TForm_Nomer* dialog = nullptr);

// Selector messages open now (Soobsh_Pokaz is 1 while this is above 0).
extern int32_t Selector_Messages_Open;

// The address put before a speaker's text, and the caption of the box.
std::string SelectorAddress(uint8_t speaker);
std::string SelectorCaption(uint8_t speaker);
// The sound file a call plays, empty for silence (voices chosen with R).
std::string SelectorSound(uint8_t speaker, uint8_t sound);
// "\r\n", "\n\r" and a lone "\r" or "\n" as one "\r" each.
std::string NormaliseBreaks(const std::string& text);
// Turns spaces into "\r" so that no line is wider than width pixels on the main window's canvas,
// except a single word that is wider by itself.
std::string WrapSelectorText(const std::string& text, int width = 270);

void ResetSelector();

}  // namespace dnc

#include "traffic/selektor.h"

namespace dnc {

std::function<uint8_t(const std::string&, uint8_t, uint8_t, uint8_t)> Selector_Hook;

uint8_t Soobsh_Selektor(const std::string& text, uint8_t speaker, uint8_t mode, uint8_t sound,
                        TForm_Nomer*) {
    return Selector_Hook ? Selector_Hook(text, speaker, mode, sound) : 0;
}

}  // namespace dnc

#pragma once
// The selector and radio channel (not built yet): calls reach it through Selector_Hook; empty,
// nothing is shown and the answer is 0.
#include <cstdint>
#include <functional>
#include <string>

namespace dnc {

struct TForm_Nomer;

uint8_t Soobsh_Selektor(const std::string& text, uint8_t speaker, uint8_t mode, uint8_t sound,
                        TForm_Nomer* dialog = nullptr);

extern std::function<uint8_t(const std::string& text, uint8_t speaker, uint8_t mode, uint8_t sound)>
    Selector_Hook;

}  // namespace dnc

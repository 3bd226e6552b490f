#pragma once
// The set phrases in which the staff name trains (not built yet): each reaches its hook; an
// empty hook leaves the text empty.
#include <cstdint>
#include <functional>
#include <string>

#include "traffic/poezd.h"

namespace dnc {

void TextZadanPoezda(const TRec_Poezd& p, int32_t forma, std::string& text);
void OpisPoezda(const TRec_Poezd& p, std::string& text);
void TextOsobPoezda(const TRec_Poezd& p, uint8_t forma, std::string& text);

struct TrainTextHooks {
    std::function<std::string(const TRec_Poezd&, int32_t)> TextZadanPoezda, TextOsobPoezda;
    std::function<std::string(const TRec_Poezd&)> OpisPoezda;
};
extern TrainTextHooks Train_Text_Hooks;

}  // namespace dnc

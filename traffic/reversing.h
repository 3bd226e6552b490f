#pragma once
// Reversing and uncoupling (not built yet): each routine reaches its hook; an empty hook does
// nothing (false).
#include <functional>

#include "traffic/poezd.h"

namespace dnc {

bool Razvorot(TRec_Poezd& p, int flag);
bool Otcepka(TRec_Poezd& p, int a, int b);

struct ReversingHooks {
    std::function<bool(TRec_Poezd&, int)> Razvorot;
    std::function<bool(TRec_Poezd&, int, int)> Otcepka;
};
extern ReversingHooks Reversing_Hooks;

}  // namespace dnc

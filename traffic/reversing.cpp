/*
 * Forwards calls to one shared hook table; testing first avoids std::bad_function_call from an
 * empty std::function.
 */
#include "traffic/reversing.h"

namespace dnc {

ReversingHooks Reversing_Hooks;

bool Razvorot(TRec_Poezd& p, int flag) { return Reversing_Hooks.Razvorot && Reversing_Hooks.Razvorot(p, flag); }
bool Otcepka(TRec_Poezd& p, int a, int b) { return Reversing_Hooks.Otcepka && Reversing_Hooks.Otcepka(p, a, b); }

}  // namespace dnc

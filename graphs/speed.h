#pragma once
// The speed graphs: one band per train of kinds 1..6, in list order.
#include <functional>

namespace dnc {

// Appends the band of the train just added to the train list. The speed graphs install it;
// while it is empty no band is drawn.
extern std::function<void()> Dob_setku_poezda_Hook;

}  // namespace dnc

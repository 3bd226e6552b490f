#include "graphs/speed.h"

namespace dnc {

std::function<void()> Dob_setku_poezda_Hook;

}  // namespace dnc

#pragma once
// Train formation: the one place where trains are made and put on their forming section.
#include <cstdint>
#include <functional>
#include <memory>

#include "traffic/poezd.h"

namespace dnc {

// A trainee's order to form a train now (number computed, no special flags, no queue record),
// with the work plan of a maintenance train. True when the train stands on its forming section
// and owns the plan; on a refusal the formation has shown its own message and the plan is freed.
// Empty until the formation is built: every order is then refused without a message.
extern std::function<bool(int32_t kod, int32_t vid, int32_t kateg, int32_t st_form,
                          int32_t st_nazn, std::unique_ptr<TRec_Poezd_Hoz_Rab> plan)>
    Formir_sostav_Prikaz;

}  // namespace dnc

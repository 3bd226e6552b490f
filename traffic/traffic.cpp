#include "traffic/traffic.h"

#include "traffic/avtom_formir.h"
#include "traffic/dispatch_checks.h"
#include "traffic/nomer.h"
#include "traffic/ochered.h"
#include "core/poezd.h"
#include "traffic/selektor.h"
#include "core/zadan_dsp.h"

namespace dnc {

void ResetTraffic() {
    ResetTrains();
    ResetTaskList();
    ResetQueues();
    ResetDispatchChecks();
    ResetAutomaticFreight();
    ResetSelector();
    ResetNumbering();
    // Each traffic module adds its own reset here.
}

}  // namespace dnc

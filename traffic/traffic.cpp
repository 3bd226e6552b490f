#include "traffic/traffic.h"

#include "traffic/ochered.h"
#include "traffic/poezd.h"
#include "traffic/zadan_dsp.h"

namespace dnc {

void SbrosTraffic() {
    SbrosPoezd();
    SbrosZadan_DSP();
    SbrosOchered();
    // Each traffic module adds its own reset here.
}

}  // namespace dnc

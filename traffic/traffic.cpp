#include "traffic/traffic.h"

#include "core/layout_reader.h"

#include "traffic/avtom_formir.h"
#include "traffic/dispatch_checks.h"
#include "traffic/nomer.h"
#include "traffic/ochered.h"
#include "traffic/poezd.h"
#include "traffic/selektor.h"
#include "traffic/zadan_dsp.h"

namespace dnc {

void SbrosTraffic() {
    SbrosPoezd();
    SbrosZadan_DSP();
    SbrosOchered();
    SbrosDispatchChecks();
    SbrosAvtomFormir();
    ResetSelector();
    ResetNomer();
    PostroenieZadanDSP = PostroitZadan_DSP;
    PostroenieOcheredForm = PostroitOchered_Form;
    // Each traffic module adds its own reset here.
}

}  // namespace dnc

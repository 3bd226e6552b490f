#include "core/tick_wiring.h"

#include "core/clock.h"
#include "core/hauls.h"
#include "core/lamps.h"
#include "core/layout.h"
#include "core/route_processing.h"

namespace dnc {

void PodklShagovTakta() {
    OstanovkaChasov = OstanovitChasy;
    UstShagTakta(ShagTakta::MigLamp, ShagMigLamp);
    PodklShagovMarsh();
    UstShagTakta(ShagTakta::SmenaNapr, [] { SmenaNapr(Peregon); });
    UstShagTakta(ShagTakta::ZvonokPodhod, [] { ZvonokPodhod(Peregon); });
}

}  // namespace dnc

#include "core/tick_wiring.h"

#include "core/clock.h"
#include "core/hauls.h"
#include "core/lamps.h"
#include "core/layout.h"

namespace dnc {

void PodklShagovTakta() {
    OstanovkaChasov = OstanovitChasy;
    UstShagTakta(ShagTakta::MigLamp, ShagMigLamp);
    UstShagTakta(ShagTakta::SmenaNapr, [] { SmenaNapr(Peregon); });
    UstShagTakta(ShagTakta::ZvonokPodhod, [] { ZvonokPodhod(Peregon); });
}

}  // namespace dnc

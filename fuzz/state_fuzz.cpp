// Any bytes as Save.sav beside the built-in line's Data.dat: the start-up restores the state or
// reports it, and a restored model runs two model seconds, each step guarded as the program
// guards its events. Both files lie in the target's own folder in memory.
//
// fuzz_state -write_seed=FILE writes the state the built-in line has after its first two
// seconds from a fresh start, the seed of the corpus, and ends.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/clock.h"
#include "core/errors.h"
#include "app/startup.h"
#include "app/state_file.h"
#include "fuzz/fuzz_support.h"
#include "platform/files.h"

using namespace dnc;

namespace {

bool start() {
    bool ok = false;
    GuardEvent([&] { ok = CreateModel(); });
    return ok;
}

void twoSeconds() {
    Timer1_Enabled = true;
    for (int tenth = 0; tenth < 20; ++tenth) GuardEvent(TickBody);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    std::string seed;
    for (int i = 1; i < *argc; ++i) {
        const std::string a = (*argv)[i];
        if (a.rfind("-write_seed=", 0) == 0) seed = a.substr(12);
    }
    // The random draws repeat from input to input.
    setenv("DNC_SEED", "1", 1);
    const std::string layout = platform::readFile(DNC_SOURCE_DIR "/data/builtin/Data.dat");
    fuzz::setUp();
    platform::writeFileAtomic("Data.dat", layout);
    if (!seed.empty()) {
        fuzz::freshModel();
        platform::deleteFile("Save.sav");
        if (!start()) std::abort();
        twoSeconds();
        BuildStateImage();
        std::FILE* f = std::fopen(seed.c_str(), "wb");
        if (!f || std::fwrite(Potok_Sost.data(), 1, Potok_Sost.size(), f) != Potok_Sost.size())
            std::abort();
        std::fclose(f);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::freshModel();
    platform::writeFileAtomic("Save.sav", fuzz::bytes(data, size));
    if (!start()) return 0;
    twoSeconds();
    return 0;
}

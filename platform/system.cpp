/*
 * Holds the process-wide sound, tick source and random generator. Sound and ticks fall back to
 * built-in objects while none is installed; R draws from one generator, so a seed fixes its whole
 * sequence.
 */
#include "platform/system.h"

#include <chrono>
#include <cstdlib>
#include <random>

namespace dnc::platform {

namespace {
RecordingSound g_silent;
Sound* g_sound = nullptr;
SteadyTickSource g_steady;
TickSource* g_ticks = nullptr;
// Until it is seeded, each run draws the same numbers.
std::mt19937_64 g_rng{1};
}  // namespace

Sound& sound() { return g_sound ? *g_sound : g_silent; }
void setSound(Sound* s) { g_sound = s; }

uint32_t SteadyTickSource::tickCount() {
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now().time_since_epoch()).count();
    // Keeps the low 32 bits, so the count wraps after about 49.7 days.
    return static_cast<uint32_t>(ms);
}

TickSource& ticks() { return g_ticks ? *g_ticks : g_steady; }
void setTicks(TickSource* t) { g_ticks = t; }

void SeedRandom(uint64_t seed) { g_rng.seed(seed); }

void Randomize() {
    if (const char* s = std::getenv("DNC_SEED"); s && *s) {
        char* end = nullptr;
        unsigned long long v = std::strtoull(s, &end, 10);
        // The whole text must be a number: "12" seeds 12, "12x" falls through to the clock.
        if (end && *end == '\0') {
            SeedRandom(v);
            return;
        }
    }
    SeedRandom(static_cast<uint64_t>(
        std::chrono::system_clock::now().time_since_epoch().count()));
}

uint32_t R(uint32_t n) {
    if (n == 0) return 0;
    std::uniform_int_distribution<uint32_t> d(0, n - 1);
    return d(g_rng);
}

}  // namespace dnc::platform

#pragma once
// Sound, the system tick count and the one pseudo-random generator.
#include <cstdint>
#include <string>
#include <vector>

namespace dnc::platform {

class Sound {
public:
    virtual ~Sound() = default;
    // Starts playing a wave file and returns at once; a new sound replaces the one playing.
    virtual void play(const std::string& file) = 0;
    virtual int outputDevices() = 0;
};

// Plays nothing; records what it was asked to play (the default and the test double).
class RecordingSound final : public Sound {
public:
    std::vector<std::string> played;
    int devices = 0;
    void play(const std::string& file) override { played.push_back(file); }
    int outputDevices() override { return devices; }
};

Sound& sound();
void setSound(Sound* s);  // not owned; nullptr returns to a silent recorder

class TickSource {
public:
    virtual ~TickSource() = default;
    // Milliseconds since an arbitrary start, 32 bits, wrapping.
    virtual uint32_t tickCount() = 0;
};

class SteadyTickSource final : public TickSource {
public:
    uint32_t tickCount() override;
};

// A tick count that moves only when told to.
class FakeTickSource final : public TickSource {
public:
    uint32_t now = 0;
    uint32_t tickCount() override { return now; }
};

TickSource& ticks();
void setTicks(TickSource* t);  // not owned; nullptr returns to the steady clock
inline uint32_t GetTickCount() { return ticks().tickCount(); }

// The one generator of random numbers: R(n) is uniform in 0..n-1, R(0) = 0.
void Randomize();                 // seeds from DNC_SEED when set, else from the clock
void SeedRandom(uint64_t seed);
uint32_t R(uint32_t n);

}  // namespace dnc::platform

#pragma once
// The built-in line loaded with its throat records, for the duty officers' tests: trains are
// placed by hand, the routines they call are answered by the test, and every selector message
// is recorded.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/messages.h"
#include "core/poezd.h"

namespace dnc::test {

// A selector message: its text with line breaks as spaces, mode 0 (information), 1 (OK or
// Cancel) or 2 (Yes or No), and sound 2 for a refusal of mode 0, else 1.
struct Said {
    std::string text;
    int mode = 0, sound = 0;
};

class StaffTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A train of the kind with its head and tail on the section, occupying it, moving at tenth 0.
    TRec_Poezd& Train(uint16_t section, uint8_t direction, uint16_t number, uint8_t kind = Kody_Vid_Poezd::Freight);
    void Occupy(uint16_t section, uint8_t direction);
    // The route keys of a station's slots, "a-b" each, empty slots left out.
    std::string Routes(uint8_t code) const;

    platform::ScriptedMessages msgs;
    std::vector<Said> said;
    std::vector<uint8_t> answers;      // selector answers, from the front; then 1
    std::function<void()> whileOpen;   // runs inside every selector message
};

}  // namespace dnc::test

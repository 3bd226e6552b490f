#pragma once
// The built-in line loaded with its task list and queues, and trains placed on it by hand.
#include <cstdint>
#include <string>

#include "support/model_fixture.h"
#include "traffic/ochered.h"
#include "core/poezd.h"

namespace dnc::test {

class BuiltinTrafficTest : public ModelTest {
protected:
    void SetUp() override;
    // A fresh model of the line: no trains, every list as loaded.
    void Reload();
    // A train of that kind with its head (and tail) on section s, facing d: the section is
    // occupied with its last move d.
    TRec_Poezd& Train(uint16_t s, uint8_t d, uint8_t kind, uint8_t st_form, uint8_t destination,
                      uint16_t number = 0);
    // Section s locked in a route for direction d.
    static void Lock(uint16_t s, uint8_t d);
    // Section s occupied in direction d with nothing of a train's head on it.
    static void Occupy(uint16_t s, uint8_t d);
    // A record of queue q due in timeBefore minutes with a random delay.
    static TRec_Poezd_Ochered& Queued(size_t q, uint8_t kind, uint16_t timeBefore, uint16_t delay,
                                      uint8_t st_form = 100, uint8_t destination = 41,
                                      uint16_t number = 0);
    std::string shown() const;
};

}  // namespace dnc::test

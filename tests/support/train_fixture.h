#pragma once
// The built-in line with trains placed on it as the formation would: the record's fields, its
// dynamics and every section from its head back to its tail occupied.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/messages.h"
#include "support/temp_dir.h"
#include "core/poezd.h"

namespace dnc::test {

// data/builtin/Data.dat as it is committed.
std::string BuiltinText();

struct TrainSpec {
    uint8_t kind = 1;
    uint8_t direction = 1;
    uint16_t head = 0;           // section under the head
    uint16_t to_end = 1000;      // dm from the head to the far end of its section
    uint16_t length = 8760;       // dm
    uint16_t weight = 3500;         // t
    uint8_t category = 0;
    uint16_t number = 2001;
    uint16_t speed = 0;
    uint8_t loco_type = 2;
    int32_t coordinate = 0;
    uint8_t units = 60;
};

// Places a train; its tail is found by walking back from the head. Fails the test when the
// line has no room behind the head.
TRec_Poezd& PlaceTrain(const TrainSpec& s);

// Loads the built-in line, wires the tick and starts the clock in a fresh current folder; boxes
// go to msgs.
class BuiltinTrainTest : public ::testing::Test {
protected:
    TempDir dir;  // the current folder: dumps and archives land here
    platform::ScriptedMessages msgs;
    void SetUp() override;
    void TearDown() override;
    // Sets a train route at a main-list station by its keys and lets the switches settle.
    void SetRoute(int station_index, int key_from, int key_to);
    std::string shown() const;
};

}  // namespace dnc::test

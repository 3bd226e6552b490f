#pragma once
// A fresh model for each case: core and traffic reset, boxes recorded, a private current folder.
#include <gtest/gtest.h>

#include "core/program.h"
#include "platform/messages.h"
#include "support/temp_dir.h"
#include "traffic/traffic.h"

namespace dnc::test {

class ModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        SbrosCore();
        SbrosTraffic();
        platform::setMessages(&msgs);
    }
    void TearDown() override {
        platform::setMessages(nullptr);
        SbrosTraffic();
        SbrosCore();
    }
    TempDir dir;
    platform::ScriptedMessages msgs;
};

}  // namespace dnc::test

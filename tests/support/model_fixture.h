#pragma once
// A fresh model for each case: core and traffic reset, boxes recorded, a private current folder.
#include <gtest/gtest.h>

#include "app/model_reset.h"
#include "core/program.h"
#include "platform/messages.h"
#include "support/temp_dir.h"
#include "traffic/traffic.h"

namespace dnc::test {

class ModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetModel();
        platform::setMessages(&msgs);
    }
    void TearDown() override {
        platform::setMessages(nullptr);
        ResetModel();
    }
    TempDir dir;
    platform::ScriptedMessages msgs;
};

}  // namespace dnc::test

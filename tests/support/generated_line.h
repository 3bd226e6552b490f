#pragma once
// The lines the generator in tools/ writes into data/: loading one with the real reader, and
// checking that the committed files are what the generator writes today.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/messages.h"

namespace dnc::test {

std::string ReadFile(const std::filesystem::path& p);
// data/<line> of the source tree.
std::filesystem::path LineDataFolder(const std::string& line);

class GeneratedLineTest : public ::testing::Test {
protected:
    platform::ScriptedMessages msgs;
    // Loads data/<line>/Data.dat; a failed load fails the test with the messages shown.
    void LoadLine(const std::string& line);
    void TearDown() override;
    std::string shown() const;
};

// A test on the built-in line that records the boxes shown after the load as well.
class BuiltinLineTest : public GeneratedLineTest {
protected:
    void SetUp() override {
        LoadLine("builtin");
        platform::setMessages(&msgs);
    }
    void TearDown() override {
        platform::setMessages(nullptr);
        GeneratedLineTest::TearDown();
    }
};

// Runs the generator for the line into a fresh folder and compares every file it writes with the
// committed one: byte for byte, sounds sample by sample. Fails without python3.
void CheckGenerator(const std::string& line);

}  // namespace dnc::test

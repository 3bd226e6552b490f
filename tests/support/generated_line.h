#pragma once
// The lines the generator in tools/ writes into data/: loading one with the real reader, and
// checking that the committed files are what the generator writes today.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <string>

#include "platform/messages.h"

namespace dnc::test {

std::string ProchitatFajl(const std::filesystem::path& p);
// data/<line> of the source tree.
std::filesystem::path PapkaLinii(const std::string& line);

class GeneratedLineTest : public ::testing::Test {
protected:
    platform::ScriptedMessages msgs;
    // Loads data/<line>/Data.dat; a failed load fails the test with the messages shown.
    void Zagruzit(const std::string& line);
    void TearDown() override;
    std::string shown() const;
};

// Runs the generator for the line into a fresh folder and compares: the layout and the picture
// byte for byte, the named sounds by size (their floating-point maths may differ in the last bits
// between libraries). Skips without python3.
void ProvGenerator(const std::string& line, std::initializer_list<const char*> sounds);

}  // namespace dnc::test

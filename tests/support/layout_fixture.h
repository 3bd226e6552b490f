#pragma once
// The small hand-written layout of tests/data and helpers to load changed copies of it.
#include <string>

#include "platform/messages.h"

namespace dnc::test {

// The raw bytes (code page 1251) of tests/data/layout_small.dat.
std::string FixtureText();
// text with the first occurrence of from (UTF-8, converted to code page 1251) replaced by to;
// fails the test when from is not there.
std::string Replaced(const std::string& text, const std::string& from, const std::string& to);

// Resets the core and loads text; messages go to msgs.
bool LoadText(const std::string& text, platform::ScriptedMessages& msgs, bool est_save = false);

}  // namespace dnc::test

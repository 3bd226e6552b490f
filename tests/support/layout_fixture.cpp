/*
 * Supplies the small layout as raw code page 1251 bytes, makes changed copies of it and loads them
 * with a recorder in place of the message boxes.
 */
#include "support/layout_fixture.h"

#include <gtest/gtest.h>

#include "app/model_reset.h"
#include "core/layout_reader.h"
#include "core/program.h"
#include "platform/codepage.h"
#include "platform/files.h"

namespace dnc::test {

std::string FixtureText() {
    static const std::string text = platform::readFile(std::string(DNC_TEST_DATA) + "/layout_small.dat");
    return text;
}

std::string Replaced(const std::string& text, const std::string& from, const std::string& to) {
    std::string f = platform::utf8ToCp1251(from);
    // The search runs on converted bytes because the text is not UTF-8. A miss marks the test
    // failed but returns the text unchanged.
    size_t p = text.find(f);
    EXPECT_NE(p, std::string::npos) << "not in the fixture: " << from;
    if (p == std::string::npos) return text;
    return text.substr(0, p) + platform::utf8ToCp1251(to) + text.substr(p + f.size());
}

bool LoadText(const std::string& text, platform::ScriptedMessages& msgs, bool est_save) {
    ResetModel();
    platform::setMessages(&msgs);
    bool ok = LoadLayout(text, est_save);
    // The recorder is in place just for the load; a caller that wants later boxes must install it
    // again.
    platform::setMessages(nullptr);
    return ok;
}

}  // namespace dnc::test

#pragma once
// The internal errors a test provoked, read from the boxes it recorded: the text without the
// closing line about the state dump, with "caption: " in front when the box has a caption of its
// own.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/model_reset.h"
#include "core/errors.h"
#include "platform/messages.h"
#include "support/temp_dir.h"

namespace dnc::test {

inline std::vector<std::string> InternalErrors(const platform::ScriptedMessages& m) {
    std::vector<std::string> r;
    for (const auto& s : m.shown) {
        for (bool zapisan : {true, false}) {
            const std::string end = DumpNote(zapisan);
            const std::string& t = s.box.text;
            if (t.size() < end.size() || t.compare(t.size() - end.size(), end.size(), end) != 0) continue;
            std::string text = t.substr(0, t.size() - end.size());
            r.push_back(s.box.caption == CaptionInternalError ? text : s.box.caption + ": " + text);
            break;
        }
    }
    return r;
}

// A model test that records every box, lets the internal errors write their dump into a folder
// of its own, and resets the model after it.
class BoxedModelTest : public ::testing::Test {
protected:
    platform::ScriptedMessages msgs;
    TempDir dir;
    std::vector<std::string> internalErrors() const { return InternalErrors(msgs); }
    void SetUp() override { platform::setMessages(&msgs); }
    void TearDown() override {
        platform::setMessages(nullptr);
        ResetModel();
    }
};

}  // namespace dnc::test

#pragma once
// The test double of the windows: records every request the model makes, in order, and installs
// itself for its lifetime.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/window_hooks.h"

namespace dnc::test {

class FakeWindows final : public platform::WindowHooks {
public:
    FakeWindows() { platform::setWindows(this); }
    ~FakeWindows() override { platform::setWindows(nullptr); }
    FakeWindows(const FakeWindows&) = delete;
    FakeWindows& operator=(const FakeWindows&) = delete;

    void setTimerEnabled(bool on) override { add(on ? "timer on" : "timer off"); }
    void setPauseLabel(const std::string& text, bool visible) override {
        add("pause label '" + text + (visible ? "' shown" : "' hidden"));
    }
    void diagramChanged() override { add("diagram"); }
    void backgroundChanged() override { add("background"); }
    void keypadChanged() override { add("keypad"); }
    void setKeypadVisible(bool on) override { add(on ? "keypad shown" : "keypad hidden"); }
    void scrollDiagram(uint16_t kod) override { add("scroll " + std::to_string(kod)); }
    void closeMainWindow() override { add("close"); }

    // The requests other than repaints, which come too often to list.
    std::vector<std::string> asked() const {
        std::vector<std::string> r;
        for (const std::string& s : requests)
            if (s != "diagram" && s != "keypad" && s != "background") r.push_back(s);
        return r;
    }
    int count(const std::string& what) const {
        int n = 0;
        for (const std::string& s : requests) n += s == what;
        return n;
    }

    std::vector<std::string> requests;

private:
    void add(std::string s) { requests.push_back(std::move(s)); }
};

}  // namespace dnc::test

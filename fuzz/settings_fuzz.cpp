// Any bytes as Kavo.ini: the settings read from it, written back and read again are the same,
// and so is every key's text.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/settings.h"
#include "fuzz/fuzz_support.h"
#include "platform/files.h"
#include "platform/settings_file.h"

using namespace dnc;

namespace {

std::vector<std::string> keyTexts(const platform::SettingsFile& f) {
    std::vector<std::string> t;
    for (const SettingsKey& k : SettingsKeys) t.push_back(f.ReadString(k.section, k.key, "\x01"));
    return t;
}

bool sameSettings(const SettingsRecord& a, const SettingsRecord& b) {
    for (const SettingsKey& k : SettingsKeys) {
        if (k.flag && a.*k.flag != b.*k.flag) return false;
        if (k.number && a.*k.number != b.*k.number) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::freshModel();
    platform::writeFileAtomic("Kavo.ini", fuzz::bytes(data, size));

    // The texts of the keys survive a write of the same text.
    {
        platform::SettingsFile f("Kavo.ini");
        const std::vector<std::string> before = keyTexts(f);
        for (size_t i = 0; i < before.size(); ++i)
            if (before[i] != "\x01") f.WriteString(SettingsKeys[i].section, SettingsKeys[i].key, before[i]);
        if (keyTexts(platform::SettingsFile("Kavo.ini")) != before) std::abort();
    }

    // The settings read, written back and read again.
    platform::SettingsFile f("Kavo.ini");
    ReadSettings(f);
    const SettingsRecord first = Nastr;
    WriteSettings(f);
    Nastr = SettingsRecord{};
    ReadSettings(platform::SettingsFile("Kavo.ini"));
    if (!sameSettings(first, Nastr)) std::abort();
    return 0;
}

#pragma once
// What every fuzz target shares: a folder of its own for whatever a run writes, boxes recorded
// and answered with their defaults, and a fresh model before each input.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

#include "app/model_reset.h"
#include "platform/messages.h"

namespace dnc::fuzz {

inline platform::ScriptedMessages& boxes() {
    static platform::ScriptedMessages m;
    return m;
}

// An error dump or a settings file lands in a fresh temporary folder, never in the tree; in
// memory where the system has such a folder, since every settings write is flushed to disk.
// Corpus folders are read after this: name them with absolute paths.
inline void setUp() {
    static std::string folder;
    folder = access("/dev/shm", W_OK) == 0 ? "/dev/shm/dnc-fuzz-XXXXXX" : "/tmp/dnc-fuzz-XXXXXX";
    if (!mkdtemp(folder.data()) || chdir(folder.c_str()) != 0) std::abort();
    // Gone when the run ends; a run that found something leaves it for a look.
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    });
    platform::setMessages(&boxes());
}

inline void freshModel() {
    ResetModel();
    boxes().clear();
}

inline std::string bytes(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace dnc::fuzz

#pragma once
// The build folder, where window tests leave their pictures (window tests only).
#include <filesystem>
#include <string>

namespace dnc::test {

inline std::string InBuildFile(const std::string& name) {
    return (std::filesystem::path(DNC_BINARY).parent_path() / name).string();
}

}  // namespace dnc::test

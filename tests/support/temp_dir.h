#pragma once
// A fresh folder that is the current folder for the life of the object.
#include <filesystem>
#include <string>

namespace dnc::test {

class TempDir {
public:
    TempDir();
    ~TempDir();
    const std::filesystem::path& path() const { return path_; }
    // Writes a file relative to the folder, creating its parent folders.
    void write(const std::string& name, const std::string& bytes) const;

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

}  // namespace dnc::test

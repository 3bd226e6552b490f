/*
 * Makes a folder with its own name under the system's temporary path, enters it, and on
 * destruction returns to the previous folder and deletes it.
 */
#include "support/temp_dir.h"

#include <fstream>
#include <random>
#include <unistd.h>

namespace dnc::test {

TempDir::TempDir() {
    std::random_device rd;
    path_ = std::filesystem::temp_directory_path() /
            ("dnc-test-" + std::to_string(getpid()) + "-" + std::to_string(rd()));
    std::filesystem::create_directories(path_);
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(path_);
}

TempDir::~TempDir() {
    // The folder is left before it is deleted, and filesystem errors land in ec instead of leaving
    // the destructor as exceptions.
    std::error_code ec;
    std::filesystem::current_path(previous_, ec);
    std::filesystem::remove_all(path_, ec);
}

void TempDir::write(const std::string& name, const std::string& bytes) const {
    std::filesystem::path p = path_ / name;
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
}

}  // namespace dnc::test

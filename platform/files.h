#pragma once
// File names as the layouts write them: relative to the current folder, a backslash is a folder
// separator, and a name that does not exist exactly is looked up case-insensitively, since the
// layouts come from systems whose file names ignore case.
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>

namespace dnc::platform {

class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The path to open for name: separators turned to '/', each missing component matched without
// regard to case. A name with no match comes back with its separators turned only.
std::string resolvePath(const std::string& name);

bool fileExists(const std::string& name);
bool deleteFile(const std::string& name);                       // false when nothing was deleted
bool renameFile(const std::string& from, const std::string& to);  // replaces an existing target

std::string readFile(const std::string& name);  // throws FileError
// Writes a temporary file beside name and renames it into place, so a failure midway leaves the
// previous file as it was. Throws FileError.
void writeFileAtomic(const std::string& name, const std::string& bytes);

// Test hook: called before each block of a file write with the bytes written so far; a throw
// from it aborts the write as a failing disk would.
void setWriteFaultHook(std::function<void(size_t written)> hook);

}  // namespace dnc::platform

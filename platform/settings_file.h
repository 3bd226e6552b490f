#pragma once
// The private-profile settings file: sections of "key=value" lines. Names of sections and keys
// ignore case. A write changes only its own line; every other line, comments included, stays.
#include <cstdint>
#include <string>
#include <vector>

namespace dnc::platform {

class SettingsFile {
public:
    // Reads path; writes go to writePath when one is given (a file that cannot be written where
    // it lies is written elsewhere, whole, with the changes).
    explicit SettingsFile(std::string path, std::string writePath = {});

    const std::string& path() const { return path_; }  // where writes go
    std::string ReadString(const std::string& section, const std::string& key,
                           const std::string& def) const;
    // Decimal, or hexadecimal written "$1F" or "0x1F"; anything else gives def.
    int32_t ReadInteger(const std::string& section, const std::string& key, int32_t def) const;
    bool ReadBool(const std::string& section, const std::string& key, bool def) const;
    // Each write goes to the file at once, atomically. Throws FileError "Unable to write to " +
    // the file's name when it cannot.
    void WriteString(const std::string& section, const std::string& key, const std::string& value);
    void WriteInteger(const std::string& section, const std::string& key, int32_t value);
    void WriteBool(const std::string& section, const std::string& key, bool value);

private:
    void load(const std::string& from);
    void save() const;
    // Index of the key's line, or -1; sectionEnd gets the line after the section's last entry
    // (-1 when the section is absent).
    int find(const std::string& section, const std::string& key, int* sectionEnd) const;

    std::string path_;
    std::vector<std::string> lines_;
};

}  // namespace dnc::platform

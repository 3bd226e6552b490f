/*
 * Keeps an INI-style file as a list of text lines, so a write can change one line and put the rest
 * back. The constructor loads the lines once; find is the search behind both ReadString and
 * WriteString, and the integer and bool calls go through those two. The file is not read again, so
 * edits made to it by others meanwhile are not seen and the next write replaces them. Each write
 * saves the whole list to path_, which may differ from the file that was read.
 */
#include "platform/settings_file.h"

#include <cctype>

#include "platform/files.h"

namespace dnc::platform {

namespace {

std::string trim(const std::string& s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    // Text of blanks only leaves b equal to e and gives an empty string.
    return s.substr(b, e - b);
}

bool sameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// "[name]" gives name; anything else gives false.
bool sectionName(const std::string& line, std::string* name) {
    std::string t = trim(line);
    if (t.size() < 2 || t.front() != '[') return false;
    // Text after the first ']' is ignored: "[ Main ] x" gives "Main", and "[]" gives an empty
    // name.
    size_t close = t.find(']');
    if (close == std::string::npos) return false;
    *name = trim(t.substr(1, close - 1));
    return true;
}

bool isComment(const std::string& t) { return t.empty() || t[0] == ';' || t[0] == '#'; }

}  // namespace

// path is copied here, not moved, because load still needs it in the body.
SettingsFile::SettingsFile(std::string path, std::string writePath)
    : path_(writePath.empty() ? path : std::move(writePath)) {
    load(path);
}

void SettingsFile::load(const std::string& from) {
    lines_.clear();
    if (!fileExists(from)) return;
    std::string text;
    try {
        text = readFile(from);
    } catch (const FileError&) {
        return;  // an unreadable file reads as empty: every key gives its default
    }
    size_t pos = 0;
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        std::string line = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        // The '\r' is dropped because save adds "\r\n" to every line; a file with bare '\n'
        // endings therefore changes to "\r\n" at its first write.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines_.push_back(line);
        if (nl == std::string::npos) break;
        pos = nl + 1;
    }
}

void SettingsFile::save() const {
    std::string text;
    for (const auto& l : lines_) text += l + "\r\n";
    try {
        writeFileAtomic(path_, text);
    } catch (const FileError&) {
        throw FileError("Unable to write to " + path_);
    }
}

// Sections that repeat a name are searched as one, and the first matching key wins. With the lines
// "[A]", "x=1", "", "; note", "[B]", looking for y in A returns -1 and sets sectionEnd to 2, so a
// new entry lands right after "x=1", ahead of the blank line and the note.
int SettingsFile::find(const std::string& section, const std::string& key, int* sectionEnd) const {
    bool inSection = false;
    int found = -1;
    *sectionEnd = -1;
    for (int i = 0; i < static_cast<int>(lines_.size()); ++i) {
        std::string name;
        if (sectionName(lines_[i], &name)) {
            inSection = sameName(name, section);
            // Only the first header sets the end, so a repeated empty section does not move it.
            if (inSection && *sectionEnd < 0) *sectionEnd = i + 1;
            continue;
        }
        if (!inSection) continue;
        std::string t = trim(lines_[i]);
        if (isComment(t)) continue;
        *sectionEnd = i + 1;
        size_t eq = t.find('=');
        if (eq != std::string::npos && found < 0 && sameName(trim(t.substr(0, eq)), key)) found = i;
    }
    return found;
}

std::string SettingsFile::ReadString(const std::string& section, const std::string& key,
                                     const std::string& def) const {
    int end;
    int i = find(section, key, &end);
    if (i < 0) return def;
    const std::string& l = lines_[i];
    // find returns only lines with '=', and the value starts after the first one, so it may
    // contain more of them.
    return trim(l.substr(l.find('=') + 1));
}

int32_t SettingsFile::ReadInteger(const std::string& section, const std::string& key, int32_t def) const {
    std::string v = ReadString(section, key, "");
    size_t i = 0;
    bool neg = false;
    if (i < v.size() && (v[i] == '-' || v[i] == '+')) neg = v[i++] == '-';
    unsigned base = 10;
    if (i < v.size() && v[i] == '$') {
        base = 16;
        ++i;
    } else if (i + 1 < v.size() && v[i] == '0' && (v[i + 1] == 'x' || v[i + 1] == 'X')) {
        base = 16;
        i += 2;
    }
    // No digits are left: the key is missing, the value is empty, or it is only a sign or a
    // prefix.
    if (i == v.size()) return def;
    // Accumulated without overflow: the magnitude never passes 2^31.
    const uint64_t limit = neg ? 2147483648ULL : 2147483647ULL;
    uint64_t n = 0;
    for (; i < v.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(v[i]);
        unsigned d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else return def;
        n = n * base + d;
        // Testing after each digit keeps n small enough for the next multiplication. "-$80000000"
        // reaches 2147483648, just within the negative limit, while "$80000000" passes the
        // positive one and gives def.
        if (n > limit) return def;
    }
    // Negated in 64 bits, because 2147483648 does not fit in int32_t.
    return neg ? static_cast<int32_t>(-static_cast<int64_t>(n)) : static_cast<int32_t>(n);
}

bool SettingsFile::ReadBool(const std::string& section, const std::string& key, bool def) const {
    // Any nonzero number is true; a word such as "true" is not a number and gives def.
    return ReadInteger(section, key, def ? 1 : 0) != 0;
}

void SettingsFile::WriteString(const std::string& section, const std::string& key, const std::string& value) {
    int end;
    int i = find(section, key, &end);
    std::string line = key + "=" + value;
    if (i >= 0) {
        // The whole line is replaced, so "Key = 5" becomes "key=6" in the caller's spelling and
        // without the spaces.
        lines_[i] = line;
    } else if (end >= 0) {
        lines_.insert(lines_.begin() + end, line);
    } else {
        // A blank line sets the new section apart, unless the file is empty or already ends with
        // one.
        if (!lines_.empty() && !trim(lines_.back()).empty()) lines_.push_back("");
        lines_.push_back("[" + section + "]");
        lines_.push_back(line);
    }
    // If this throws, the new value stays in lines_: later reads return it and the next write
    // tries to save it again.
    save();
}

void SettingsFile::WriteInteger(const std::string& section, const std::string& key, int32_t value) {
    WriteString(section, key, std::to_string(value));
}

void SettingsFile::WriteBool(const std::string& section, const std::string& key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

}  // namespace dnc::platform

/*
 * Finds, reads, replaces and deletes files by names whose case and separators may differ from
 * those on disk. The file operations pass their names through resolvePath first, so they settle on
 * the same existing file. Tests, deletes and renames report failure as false; reading and writing
 * throw FileError with the caller's own name.
 */
#include "platform/files.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace dnc::platform {

namespace {

std::function<void(size_t)> g_writeFault;

bool equalNoCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string slashes(const std::string& name) {
    std::string s = name;
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

}  // namespace

std::string resolvePath(const std::string& name) {
    std::string s = slashes(name);
    std::error_code ec;
    // An exact match wins, so the folder search below runs only for names not found as written.
    if (s.empty() || fs::exists(s, ec)) return s;
    fs::path p(s);
    fs::path cur = p.is_absolute() ? p.root_path() : fs::path();
    // Builds the real path one component at a time: with data/Main.dat on disk, DATA\main.DAT
    // takes cur to data, then to data/Main.dat.
    for (const auto& part : p.relative_path()) {
        std::string comp = part.string();
        fs::path next = cur / part;
        if (comp == "." || comp == ".." || fs::exists(next, ec)) {
            cur = next;
            continue;
        }
        fs::path dir = cur.empty() ? fs::path(".") : cur;
        bool found = false;
        // A folder that cannot be listed sets ec, which ends the search as no match.
        for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
            std::string entry = it->path().filename().string();
            if (equalNoCase(entry, comp)) {
                cur /= entry;
                found = true;
                break;
            }
        }
        if (!found) return s;
    }
    return cur.string();
}

bool fileExists(const std::string& name) {
    std::error_code ec;
    return fs::is_regular_file(resolvePath(name), ec);
}

bool deleteFile(const std::string& name) {
    std::error_code ec;
    std::string p = resolvePath(name);
    // Regular files only: a folder is left alone and answers false.
    return fs::is_regular_file(p, ec) && fs::remove(p, ec);
}

bool renameFile(const std::string& from, const std::string& to) {
    std::error_code ec;
    std::string src = resolvePath(from);
    if (!fs::exists(src, ec)) return false;
    fs::rename(src, resolvePath(to), ec);
    return !ec;
}

std::string readFile(const std::string& name) {
    std::string p = resolvePath(name);
    std::ifstream in(p, std::ios::binary);
    if (!in) throw FileError("cannot open " + name);
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) throw FileError("cannot read " + name);
    return ss.str();
}

void writeFileAtomic(const std::string& name, const std::string& bytes) {
    std::string target = resolvePath(name);
    // Beside the target and so normally on the same file system, which the rename needs.
    std::string tmp = target + ".tmp";
    FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) throw FileError("cannot write " + name);
    try {
        const size_t block = 64 * 1024;
        // The test for 0 lets empty content in once, so the hook still runs; the break below then
        // ends the loop. For 100000 bytes the hook sees 0 and 65536.
        for (size_t done = 0; done < bytes.size() || done == 0;) {
            if (g_writeFault) g_writeFault(done);
            size_t n = std::min(block, bytes.size() - done);
            if (n && std::fwrite(bytes.data() + done, 1, n, f) != n)
                throw FileError("cannot write " + name);
            done += n;
            if (bytes.empty()) break;
        }
        // Pushed to disk before the rename, so the target's name is not moved onto data still in
        // buffers.
        if (std::fflush(f) != 0 || fsync(fileno(f)) != 0) throw FileError("cannot write " + name);
    } catch (...) {
        std::fclose(f);
        std::remove(tmp.c_str());
        throw;
    }
    // Outside the try, so a failed close is not followed by a second one on f.
    if (std::fclose(f) != 0) {
        std::remove(tmp.c_str());
        throw FileError("cannot write " + name);
    }
    std::error_code ec;
    fs::rename(tmp, target, ec);
    if (ec) {
        std::remove(tmp.c_str());
        throw FileError("cannot write " + name);
    }
}

void setWriteFaultHook(std::function<void(size_t)> hook) { g_writeFault = std::move(hook); }

}  // namespace dnc::platform

/*
 * Loads generated lines into the model and checks the committed data against a new run of the
 * generator. Loading goes from the file's bytes through LoadText, which resets the model first,
 * and TearDown resets it again. The check writes into a temporary folder and compares from there
 * to the source tree, with a small tolerance for sounds.
 */
#include "support/generated_line.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/model_reset.h"
#include "core/program.h"
#include "support/layout_fixture.h"
#include "support/temp_dir.h"

namespace dnc::test {

namespace fs = std::filesystem;

// Binary mode keeps every byte as stored, which the comparisons rely on. A file that cannot be
// opened gives an empty string.
std::string ReadFile(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

fs::path LineDataFolder(const std::string& line) { return fs::path(DNC_SOURCE_DIR) / "data" / line; }

void GeneratedLineTest::LoadLine(const std::string& line) {
    ASSERT_TRUE(LoadText(ReadFile(LineDataFolder(line) / "Data.dat"), msgs)) << shown();
}

void GeneratedLineTest::TearDown() { ResetModel(); }

std::string GeneratedLineTest::shown() const {
    std::string s;
    for (const auto& m : msgs.shown) s += m.box.caption + ": " + m.box.text + "\n";
    return s;
}

namespace {

// A wave's header byte for byte, then its 16-bit samples each within one step: the sine and
// exponent of another maths library may differ in the last bit.
bool SameSound(const std::string& a, const std::string& b) {
    const size_t header = 44;
    if (a.size() != b.size() || a.size() < header || a.compare(0, header, b, 0, header) != 0)
        return false;
    for (size_t i = header; i + 1 < a.size(); i += 2) {
        auto sample = [](const std::string& s, size_t at) {
            // Joins two bytes, low one first, into a signed sample: FF FF becomes -1. The step
            // through uint8_t keeps a negative char from spreading its sign over the high byte.
            return int(int16_t(uint16_t(uint8_t(s[at])) | uint16_t(uint8_t(s[at + 1])) << 8));
        };
        if (std::abs(sample(a, i) - sample(b, i)) > 1) return false;
    }
    return true;
}

}  // namespace

void CheckGenerator(const std::string& line) {
    // tools/setup.sh installs python3: without it this check fails rather than vanish.
    ASSERT_EQ(std::system("python3 --version > /dev/null 2>&1"), 0)
        << "python3 is needed to check the generated line (tools/setup.sh installs it)";
    TempDir dir;
    const std::string cmd = "python3 \"" + std::string(DNC_SOURCE_DIR) + "/tools/gen_line.py\" --line " +
                            line + " --out \"" + dir.path().string() + "\"";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const fs::path committed = LineDataFolder(line);
    // The walk follows the generated files and looks up each one under the same relative path in
    // data/.
    for (const auto& e : fs::recursive_directory_iterator(dir.path())) {
        if (!e.is_regular_file()) continue;
        const fs::path rel = fs::relative(e.path(), dir.path());
        const std::string made = ReadFile(e.path());
        ASSERT_TRUE(fs::exists(committed / rel)) << rel << " is not committed";
        const std::string kept = ReadFile(committed / rel);
        if (rel.extension() == ".wav") EXPECT_TRUE(SameSound(made, kept)) << rel << " differs";
        else EXPECT_TRUE(made == kept) << rel << " differs";
    }
    // If the generator wrote nothing, the loop above would compare nothing and pass, so the main
    // files are asked for by name.
    for (const char* f : {"Data.dat", "Kavo.bmp", "Sound/Ring.wav", "Sound/Msg.wav", "Sound/Err.wav"})
        EXPECT_TRUE(fs::exists(dir.path() / f)) << f << " was not written";
}

}  // namespace dnc::test

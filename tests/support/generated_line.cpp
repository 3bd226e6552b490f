#include "support/generated_line.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "app/model_reset.h"
#include "core/program.h"
#include "support/layout_fixture.h"
#include "support/temp_dir.h"

namespace dnc::test {

namespace fs = std::filesystem;

std::string ProchitatFajl(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

fs::path PapkaLinii(const std::string& line) { return fs::path(DNC_SOURCE_DIR) / "data" / line; }

void GeneratedLineTest::Zagruzit(const std::string& line) {
    ASSERT_TRUE(ZagruzitTekst(ProchitatFajl(PapkaLinii(line) / "Data.dat"), msgs)) << shown();
}

void GeneratedLineTest::TearDown() { ResetModel(); }

std::string GeneratedLineTest::shown() const {
    std::string s;
    for (const auto& m : msgs.shown) s += m.box.caption + ": " + m.box.text + "\n";
    return s;
}

void ProvGenerator(const std::string& line, std::initializer_list<const char*> sounds) {
    if (std::system("python3 --version > /dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
    TempDir dir;
    const std::string cmd = "python3 \"" + std::string(DNC_SOURCE_DIR) + "/tools/gen_line.py\" --line " +
                            line + " --out \"" + dir.path().string() + "\"";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const fs::path committed = PapkaLinii(line);
    for (const char* f : {"Data.dat", "Kavo.bmp"})
        EXPECT_TRUE(ProchitatFajl(dir.path() / f) == ProchitatFajl(committed / f)) << f << " differs";
    for (const char* f : sounds)
        EXPECT_EQ(ProchitatFajl(dir.path() / f).size(), ProchitatFajl(committed / f).size()) << f;
}

}  // namespace dnc::test

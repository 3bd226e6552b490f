// Mutated copies of the test layout: each loads or reports one error; none may crash (the
// sanitizer build runs this too).
#include <gtest/gtest.h>

#include <random>

#include "app/model_reset.h"
#include "core/layout.h"
#include "core/layout_reader.h"
#include "core/program.h"
#include "support/layout_fixture.h"

namespace dnc {
namespace {

std::string mutate(const std::string& base, std::mt19937& rng) {
    std::string t = base;
    static const char alphabet[] = "0123456789,;[]hHF \r\n-x";
    int edits = 1 + static_cast<int>(rng() % 4);
    for (int e = 0; e < edits && !t.empty(); ++e) {
        size_t p = rng() % t.size();
        switch (rng() % 5) {
            case 0: t[p] = alphabet[rng() % (sizeof alphabet - 1)]; break;
            case 1: t.insert(p, 1, alphabet[rng() % (sizeof alphabet - 1)]); break;
            case 2: t.erase(p, 1 + rng() % 6); break;
            case 3: {  // a digit changed: values that stay numbers but mean something else
                size_t q = t.find_first_of("0123456789", p);
                if (q != std::string::npos) t[q] = static_cast<char>('0' + rng() % 10);
                break;
            }
            default: {  // a whole line dropped or doubled
                size_t a = t.rfind('\n', p), b = t.find('\n', p);
                a = a == std::string::npos ? 0 : a + 1;
                if (b == std::string::npos) b = t.size();
                std::string line = t.substr(a, b - a + 1);
                if (rng() % 2) t.erase(a, line.size());
                else t.insert(a, line);
            }
        }
    }
    return t;
}

bool warning(const platform::ScriptedMessages::Shown& m) {
    const std::string& t = m.box.text;
    return m.box.caption == "Ошибка данных" &&
           (t.rfind("Не вычислен код станции", 0) == 0 || t.rfind("Не прописан код", 0) == 0);
}

TEST(LayoutFuzz, MutatedLayoutsLoadOrReportOneError) {
    std::mt19937 rng(20160522);
    const std::string base = test::FixtureText();
    int loaded = 0, failed = 0;
    for (int i = 0; i < 3000; ++i) {
        std::string t = mutate(base, rng);
        platform::ScriptedMessages msgs;
        bool ok = test::LoadText(t, msgs, rng() % 2);
        if (ok) {
            ++loaded;
            EXPECT_EQ(Osh_Dannyh, 0);
            for (const auto& m : msgs.shown) EXPECT_TRUE(warning(m)) << i << m.box.text;
            // The built model holds only references the lists can follow.
            for (int s = 1; s < Sekziya.Count(); ++s)
                for (const auto& n : Sekziya.Rec(s).f_po_napr) {
                    EXPECT_LT(n.f_sl_sekz_pr, Sekziya.Count());
                    EXPECT_LT(n.f_lamp_svet, Lamp.Count());
                }
        } else {
            ++failed;
            EXPECT_EQ(Osh_Dannyh, 1);
            ASSERT_FALSE(msgs.shown.empty()) << i;
            // Warnings may come first; the error ends the load.
            EXPECT_FALSE(warning(msgs.shown.back())) << i;
            for (size_t k = 0; k + 1 < msgs.shown.size(); ++k) EXPECT_TRUE(warning(msgs.shown[k])) << i;
        }
    }
    ResetModel();
    EXPECT_GT(loaded, 100);
    EXPECT_GT(failed, 100);
}

}  // namespace
}  // namespace dnc

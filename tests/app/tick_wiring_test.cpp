/*
 * Checks the table that ties each slot of the tick body to a routine. One test walks all slots
 * after a model reset and rejects unwired ones, a second compares slot states with the list of
 * pending slots and searches the source tree for the routines named there, and a third replaces
 * two slots and expects a reset to restore them. The wiring is shared program state, so each test
 * begins with ResetModel.
 */
#include "app/tick_wiring.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "app/model_reset.h"
#include "core/clock.h"

namespace dnc {
namespace {

namespace fs = std::filesystem;

// The slots whose Parts are not built yet, with the routines that will fill them.
struct Pending {
    TickStep slot;
    std::vector<const char*> routines;
};
// Every slot of the body is built now; a slot whose Part is pending again is listed here.
const std::vector<Pending> kPending = {};

// Where a routine of this name is declared or defined in the program's sources, or "".
std::string whereDeclared(const std::string& name) {
    // Matches a name only after a void or bool return type, with optional qualifiers: "void
    // A::Run(" is found for Run, while a plain call "Run(" is not. The name goes into the pattern
    // unescaped, so it must be a plain identifier.
    const std::regex decl("(^|[^\\w])(void|bool)\\s+(\\w+::)*" + name + "\\s*\\(");
    for (const char* folder : {"platform", "core", "traffic", "console", "graphs", "app"}) {
        const fs::path dir = fs::path(DNC_SOURCE_DIR) / folder;
        if (!fs::exists(dir)) continue;
        for (const auto& e : fs::recursive_directory_iterator(dir)) {
            const std::string ext = e.path().extension().string();
            if (ext != ".h" && ext != ".cpp") continue;
            std::ifstream in(e.path());
            std::stringstream text;
            text << in.rdbuf();
            if (std::regex_search(text.str(), decl)) return e.path().string();
        }
    }
    return "";
}

TEST(TickWiring, EverySlotHasItsRoutineOrIsMarkedNotBuilt) {
    ResetModel();
    for (int s = 0; s < static_cast<int>(TickStep::Count); ++s)
        EXPECT_NE(TickStepWiring(static_cast<TickStep>(s)), StepWiring::Unwired)
            << "slot " << s << " of the body is not wired in app/tick_wiring.cpp";
}

TEST(TickWiring, SlotsMarkedNotBuiltAreExactlyThoseWhoseRoutinesDoNotExist) {
    ResetModel();
    for (int s = 0; s < static_cast<int>(TickStep::Count); ++s) {
        const TickStep slot = static_cast<TickStep>(s);
        const Pending* p = nullptr;
        for (const Pending& q : kPending)
            if (q.slot == slot) p = &q;
        // With an empty pending list this branch takes every slot, so each has to report Routine;
        // NotBuilt, which the first test lets pass, fails here.
        if (!p) {
            EXPECT_EQ(TickStepWiring(slot), StepWiring::Routine) << "slot " << s;
            continue;
        }
        for (const char* r : p->routines) {
            const std::string where = whereDeclared(r);
            if (TickStepWiring(slot) == StepWiring::NotBuilt) {
                EXPECT_EQ(where, "") << r << " exists: wire its slot in app/tick_wiring.cpp and drop it "
                                        "from the list of pending slots here";
            }
        }
    }
}

TEST(TickWiring, AResetWiresAgainWhatATestReplaced) {
    ResetModel();
    int probe = 0;
    // The lambda holds a reference to the local probe, so the reset below must drop it before the
    // test returns.
    SetTickStep(TickStep::Plan_Form, [&] { ++probe; });
    SetTickStep(TickStep::MigLamp, nullptr);
    ResetModel();
    EXPECT_EQ(TickStepWiring(TickStep::Plan_Form), StepWiring::Routine);
    EXPECT_EQ(TickStepWiring(TickStep::MigLamp), StepWiring::Routine);
    // Running the body shows that the replacement itself is gone: a reset that restored just the
    // reported state would still raise probe.
    TickBody();
    EXPECT_EQ(probe, 0);
}

}  // namespace
}  // namespace dnc

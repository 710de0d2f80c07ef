#include "toolkit/services/ExternalProgram.h"

#include <QTest>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace toolkit {
namespace {

// Stand-ins for the desktop's opener: programs that succeed, fail as xdg-open does when no
// handler takes the file (status 4), crash, or do not exist. The window goes on meanwhile:
// the start returns at once and the failure is told from the event loop.
TEST(StartProgramTest, TellsOnceWhenTheProgramFailsAndNeverBlocks) {
    struct Case {
        const char* name;
        std::string program;
        std::vector<std::string> arguments;
        int failures;
    };
    const Case cases[] = {
        {"ends well", "/bin/sh", {"-c", "exit 0"}, 0},
        {"no handler for the type", "/bin/sh", {"-c", "sleep 0.2; exit 4"}, 1},
        {"killed", "/bin/sh", {"-c", "kill -9 $$"}, 1},
        {"no such program", "/nonexistent/xdg-open", {"ano.out"}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int failures = 0;
        bool ended = false;
        startProgram(c.program, c.arguments, ".", [&failures] { ++failures; });
        EXPECT_EQ(failures, 0) << "told during the start";
        // A marker that fails half a second later tells when the program above has ended.
        startProgram("/bin/sh", {"-c", "sleep 0.5; exit 1"}, ".", [&ended] { ended = true; });
        EXPECT_TRUE(QTest::qWaitFor([&ended] { return ended; }, 10000));
        EXPECT_EQ(failures, c.failures);
    }
}

} // namespace
} // namespace toolkit

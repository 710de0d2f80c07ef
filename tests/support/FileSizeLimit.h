#pragma once

#include <gtest/gtest.h>

#include <csignal>

#include <sys/resource.h>

namespace vortela::test {

/// While it lives, no file of this process or of the programs it starts may grow past `bytes`:
/// a write beyond fails with "File too large", as a full disk fails one. The signal such a
/// write raises is ignored, so that the code under test in this process sees the error
/// instead of ending; with Signal::AsFromAShell it keeps its default action, as a program
/// started from a shell under `ulimit -f` has it, and the program must ignore it itself.
class FileSizeLimit {
public:
    enum class Signal { Ignored, AsFromAShell };

    explicit FileSizeLimit(rlim_t bytes, Signal signal = Signal::Ignored) {
        EXPECT_EQ(getrlimit(RLIMIT_FSIZE, &saved_), 0);
        previousHandler_ = std::signal(SIGXFSZ, signal == Signal::Ignored ? SIG_IGN : SIG_DFL);
        rlimit small = saved_;
        small.rlim_cur = bytes;
        EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit saved_{};
    void (*previousHandler_)(int) = SIG_DFL;
};

} // namespace vortela::test

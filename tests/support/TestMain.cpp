#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include "support/TestEnvironment.h"

#include <csignal>
#include <execinfo.h>
#include <unistd.h>

namespace
{
/** A write to a pipe or socket whose reader has gone once ended a test process with SIGPIPE and
    no trace (an ASan run of a test that hosts the built VST3, cause not yet found). The write now
    fails with EPIPE, as in a host that ignores the signal, and the process says where it was. */
void reportBrokenPipe (int)
{
    constexpr char message[] = "SIGPIPE: a write to a pipe or socket whose reader has gone, from:\n";
    [[maybe_unused]] const auto written = ::write (STDERR_FILENO, message, sizeof (message) - 1);
    void* frames[64];
    ::backtrace_symbols_fd (frames, ::backtrace (frames, 64), STDERR_FILENO);
}
} // namespace

int main (int argc, char** argv)
{
    // Tests never touch the real user's files: every test process gets a fresh home folder
    // before JUCE or anything else asks where it is.
    kelvane::test::useTemporaryHome();
    void* firstFrame[1];
    ::backtrace (firstFrame, 1); // loads the unwinder now, not inside the handler
    std::signal (SIGPIPE, reportBrokenPipe);

    ::testing::InitGoogleTest (&argc, argv);
    ::testing::AddGlobalTestEnvironment (new kelvane::test::JuceEnvironment());
    return RUN_ALL_TESTS();
}

#include "scanner/Log.h"
#include "scanner/Sifteron.h"
#include "source/protocol/ScannerProtocol.h"

#include <csignal>
#include <cstdlib>
#include <sys/prctl.h>
#include <unistd.h>

namespace
{
juce::JUCEApplicationBase* createSifteron()
{
    return new Sifteron();
}

/** The scanner serves only the program that launched it: it is killed the moment that program
    (the thread of it that started the scanner) is gone, however it ended, and a plug-in that
    hangs in a probe cannot keep it alive. A launcher that died before the request took effect
    is no longer the parent: the scanner then ends at once. */
bool dieWithTheLauncher()
{
    ::prctl (PR_SET_PDEATHSIG, SIGKILL);

    const auto* launcher = std::getenv (velmora::ScannerProtocol::launcherVariable);
    const auto launchedByACoordinator = launcher != nullptr;
    const auto launcherIsParent = launchedByACoordinator && std::atoi (launcher) == (int) ::getppid();
    // Not for the plug-ins under probe, nor for what they start.
    ::unsetenv (velmora::ScannerProtocol::launcherVariable);
    return ! launchedByACoordinator || launcherIsParent;
}
} // namespace

#if defined(__SANITIZE_THREAD__)
// Debian's libspdlog is not instrumented: ThreadSanitizer cannot see the synchronisation inside it
// and reports the logger's own teardown.
extern "C" __attribute__ ((visibility ("default"), used)) const char* __tsan_default_suppressions()
{
    return "race:libspdlog.so\n";
}
#endif

// Starts JUCE's application the way START_JUCE_APPLICATION does, and then flushes the log, which
// that macro's main would leave to the logger's destruction at exit.
int main (int argc, char* argv[])
{
    if (! dieWithTheLauncher())
        return EXIT_FAILURE;

    juce::JUCEApplicationBase::createInstance = &createSifteron;
    const auto result = juce::JUCEApplicationBase::main (argc, const_cast<const char**> (argv));

    // Writes out what the asynchronous logger still holds.
    spdlog::shutdown();
    return result;
}

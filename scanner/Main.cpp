#include "scanner/Log.h"
#include "scanner/Sifteron.h"

namespace
{
juce::JUCEApplicationBase* createSifteron()
{
    return new Sifteron();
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
    juce::JUCEApplicationBase::createInstance = &createSifteron;
    const auto result = juce::JUCEApplicationBase::main (argc, const_cast<const char**> (argv));

    // Writes out what the asynchronous logger still holds.
    spdlog::shutdown();
    return result;
}

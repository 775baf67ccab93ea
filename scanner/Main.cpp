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

// JUCE's START_JUCE_APPLICATION refuses the plug-in's shared configuration, which this program
// is compiled with, so the program starts JUCE's application the way that macro does.
int main (int argc, char* argv[])
{
    juce::JUCEApplicationBase::createInstance = &createSifteron;
    const auto result = juce::JUCEApplicationBase::main (argc, const_cast<const char**> (argv));

    // Writes out what the asynchronous logger still holds.
    spdlog::shutdown();
    return result;
}

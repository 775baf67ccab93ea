#include "scanner/Log.h"
#include "scanner/Sifteron.h"

namespace
{
juce::JUCEApplicationBase* createSifteron()
{
    return new Sifteron();
}
} // namespace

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

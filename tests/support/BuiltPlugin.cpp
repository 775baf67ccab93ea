#include "support/BuiltPlugin.h"

#include <gtest/gtest.h>

namespace kelvane::test
{
juce::File builtVst3Bundle()
{
    return juce::File (KELVANE_VST3_BUNDLE);
}

juce::PluginDescription describeBuiltVst3()
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, builtVst3Bundle().getFullPathName());

    if (found.size() != 1)
    {
        ADD_FAILURE() << "expected one description in " << builtVst3Bundle().getFullPathName() << ", found "
                      << found.size();
        return {};
    }
    return *found.getUnchecked (0);
}

std::unique_ptr<juce::AudioPluginInstance> loadBuiltVst3 (double sampleRate, int blockSize)
{
    juce::VST3PluginFormat format;
    juce::String error;
    auto instance = format.createInstanceFromDescription (describeBuiltVst3(), sampleRate, blockSize, error);
    if (instance == nullptr)
        ADD_FAILURE() << "could not load the built VST3: " << error;
    return instance;
}
} // namespace kelvane::test

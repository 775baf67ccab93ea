/*
 * Builds JUCE plug-in descriptions and loaded instances for the test bundles, whose paths are
 * fixed at compile time, through JUCE's VST3 hosting. loadBuiltVst3 describes the bundle first and
 * creates from that description. A failure at either step goes through ADD_FAILURE, so the test
 * carries on with an empty description or null.
 */
#include "support/BuiltPlugin.h"

#include <gtest/gtest.h>

namespace kelvane::test
{
juce::File builtVst3Bundle()
{
    return juce::File (KELVANE_VST3_BUNDLE);
}

juce::File resizingEditorBundle()
{
    return juce::File (KELVANE_RESIZING_EDITOR_BUNDLE);
}

juce::PluginDescription describeVst3 (const juce::File& bundle)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    format.findAllTypesForFile (found, bundle.getFullPathName());

    // Zero and several descriptions both fail here.
    if (found.size() != 1)
    {
        ADD_FAILURE() << "expected one description in " << bundle.getFullPathName() << ", found " << found.size();
        return {};
    }
    return *found.getUnchecked (0);
}

juce::PluginDescription describeBuiltVst3()
{
    return describeVst3 (builtVst3Bundle());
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

#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace kelvane::test
{
/** The Kelvane.vst3 bundle that this build produced. */
juce::File builtVst3Bundle();

/** The fixture VST3 whose editor keeps resizing itself. */
juce::File resizingEditorBundle();

/** Describes a VST3 bundle through JUCE's own VST3 hosting; fails the test unless it holds
    exactly one plug-in. */
juce::PluginDescription describeVst3 (const juce::File& bundle);

/** Describes the built Kelvane.vst3 through JUCE's own VST3 hosting (one description). */
juce::PluginDescription describeBuiltVst3();

/** Loads the built Kelvane.vst3 through JUCE's VST3 hosting, as a host would; fails the test and
    returns null when it cannot. */
std::unique_ptr<juce::AudioPluginInstance> loadBuiltVst3 (double sampleRate = 48000.0, int blockSize = 512);
} // namespace kelvane::test

/*
 * Wraps one Eq band as a graph node, with the mode and name chosen by the constructor and passed
 * through unchanged.
 */
#include "source/engine/graph/EqualizerProcessor.h"

namespace velmora
{
EqualizerProcessor::EqualizerProcessor (PluginState& pluginState)
    : EqualizerProcessor (pluginState, Eq::preEmphasisMode, "Equalizer")
{
}

// Only the pointer is kept, so nodeName must outlive the node, as the literals passed here do.
EqualizerProcessor::EqualizerProcessor (PluginState& pluginState, std::uint8_t eqMode, const char* nodeName)
    : name (nodeName)
    , eq (pluginState, eqMode)
{
}

void EqualizerProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    setRateAndBufferSizeDetails (sampleRate, maximumBlockSize);
    eq.prepare ({ sampleRate, (juce::uint32) maximumBlockSize, (juce::uint32) getTotalNumInputChannels() });
}

void EqualizerProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::dsp::AudioBlock<float> block (buffer);
    // Filters the block in place.
    eq.process (juce::dsp::ProcessContextReplacing<float> (block));
}

void EqualizerProcessor::reset()
{
    eq.reset();
}
} // namespace velmora

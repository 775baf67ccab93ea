/*
 * Adapts the dry/wet mixer to a graph node: it prepares the mixer for the main input's channel
 * count and mixes each block in place.
 */
#include "source/engine/graph/DryWetMixerProcessor.h"

namespace velmora
{
DryWetMixerProcessor::DryWetMixerProcessor() = default;

void DryWetMixerProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    setRateAndBufferSizeDetails (sampleRate, maximumBlockSize);

    const auto* mainInput = getBus (true, 0);
    // With no main input bus the mixer is prepared for zero channels.
    const auto channels = mainInput != nullptr ? mainInput->getNumberOfChannels() : 0;
    mixer.prepare ({ sampleRate, (juce::uint32) maximumBlockSize, (juce::uint32) channels });
}

void DryWetMixerProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    mixer.mixWetSamples (juce::dsp::AudioBlock<float> (buffer));
}

void DryWetMixerProcessor::reset()
{
    mixer.reset();
}
} // namespace velmora

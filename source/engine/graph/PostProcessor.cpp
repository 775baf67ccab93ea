#include "source/engine/graph/PostProcessor.h"

namespace velmora
{
namespace
{
    constexpr double gainRampSeconds = 0.05;
}

PostProcessor::PostProcessor (PluginState& state)
    : pluginState (state)
{
}

void PostProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    setRateAndBufferSizeDetails (sampleRate, maximumBlockSize);

    // Preparing for the sample rate alone: the gain jumps to its target, so only the very first
    // preparation fades in from silence.
    gain.reset (sampleRate, gainRampSeconds);
}

void PostProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    gain.setTargetValue (juce::Decibels::decibelsToGain (pluginState.params.outputGain->getCurrentValue()));

    // The samples of JUCE's dsp::Gain (each sample times the ramp's next value), in one pass over
    // the block, and none at a steady unity gain.
    if (! gain.isSmoothing() && gain.getTargetValue() == 1.0f)
        return;
    juce::dsp::AudioBlock<float> (buffer).multiplyBy (gain);
}

void PostProcessor::reset()
{
    if (getSampleRate() > 0.0)
        gain.reset (getSampleRate(), gainRampSeconds);
}
} // namespace velmora

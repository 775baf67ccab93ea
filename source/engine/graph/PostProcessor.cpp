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

    // Preparing for the sample rate alone: the gain keeps its current value, so only the very
    // first preparation fades in from silence.
    gain.prepare ({ sampleRate, (juce::uint32) maximumBlockSize, 2 });
    gain.setRampDurationSeconds (gainRampSeconds);
}

void PostProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    gain.setGainDecibels (pluginState.params.outputGain->getCurrentValue());

    juce::dsp::AudioBlock<float> block (buffer);
    gain.process (juce::dsp::ProcessContextReplacing<float> (block));
}

void PostProcessor::reset()
{
    gain.reset();
}
} // namespace velmora

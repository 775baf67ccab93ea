#include "source/engine/dsp/DryWetMixer.h"

namespace velmora
{
DryWetMixer::DryWetMixer (int maximumWetLatencySamples)
    : dryLine (maximumWetLatencySamples)
{
    reset();
}

void DryWetMixer::prepare (const juce::dsp::ProcessSpec& spec)
{
    sampleRate = spec.sampleRate;
    dryLine.prepare (spec);
    dryBlock.setSize ((int) spec.numChannels, (int) spec.maximumBlockSize, false, false, true);
    reset();
}

void DryWetMixer::reset() noexcept
{
    dryVolume.reset (sampleRate, rampSeconds);
    wetVolume.reset (sampleRate, rampSeconds);

    // A host resets while it stops processing; the pass-through has always continued its history
    // over a reset, so only the mix forgets it.
    samplesPushedSinceReset = 0;
}

void DryWetMixer::setWetMixProportion (float proportion) noexcept
{
    const auto wet = juce::jlimit (0.0f, 1.0f, proportion);
    dryVolume.setTargetValue (1.0f - wet);
    wetVolume.setTargetValue (wet);
}

void DryWetMixer::setWetLatency (int latencySamples) noexcept
{
    dryLine.setDelay (latencySamples);
}

void DryWetMixer::pushDrySamples (const juce::dsp::AudioBlock<const float>& samples) noexcept
{
    jassert ((int) samples.getNumChannels() <= dryBlock.getNumChannels() &&
             (int) samples.getNumSamples() <= dryBlock.getNumSamples());
    dryChannels = juce::jmin ((int) samples.getNumChannels(), dryBlock.getNumChannels());
    drySamples = juce::jmin ((int) samples.getNumSamples(), dryBlock.getNumSamples());

    const auto delayed = juce::dsp::AudioBlock<float> (dryBlock).getSubBlock (0, (size_t) drySamples);
    for (int channel = 0; channel < dryChannels; ++channel)
        delayed.getSingleChannelBlock ((size_t) channel).copyFrom (samples.getSingleChannelBlock ((size_t) channel));
    dryLine.process (delayed.getSubsetChannelBlock (0, (size_t) dryChannels));
    silenceSamplesFromBeforeReset (delayed);
}

void DryWetMixer::silenceSamplesFromBeforeReset (const juce::dsp::AudioBlock<float>& delayed) noexcept
{
    const auto numSamples = (int) delayed.getNumSamples();
    const auto fromBeforeReset = juce::jlimit (0, numSamples, dryLine.getDelay() - samplesPushedSinceReset);
    if (fromBeforeReset > 0)
        delayed.getSubBlock (0, (size_t) fromBeforeReset).clear();
    countSamplesSinceReset (numSamples);
}

void DryWetMixer::countSamplesSinceReset (int numSamples) noexcept
{
    samplesPushedSinceReset = juce::jmin (samplesPushedSinceReset + numSamples, dryLine.getMaximumDelayInSamples());
}

void DryWetMixer::delayDrySamples (const juce::dsp::AudioBlock<float>& samples) noexcept
{
    dryLine.process (samples);

    // The line now holds these samples for the mix too: a switch back to processing continues
    // them instead of treating them as from before the reset.
    countSamplesSinceReset ((int) samples.getNumSamples());
}

void DryWetMixer::mixWetSamples (const juce::dsp::AudioBlock<float>& wetSamples) noexcept
{
    jassert ((int) wetSamples.getNumChannels() <= dryChannels && (int) wetSamples.getNumSamples() == drySamples);
    const auto numChannels = juce::jmin ((size_t) dryChannels, wetSamples.getNumChannels());
    const auto numSamples = juce::jmin ((size_t) drySamples, wetSamples.getNumSamples());

    // The operations, in their order, of JUCE's mixer, so the products and sums round alike.
    const auto wet = wetSamples.getSubsetChannelBlock (0, numChannels).getSubBlock (0, numSamples);
    const auto dry =
        juce::dsp::AudioBlock<float> (dryBlock).getSubsetChannelBlock (0, numChannels).getSubBlock (0, numSamples);
    wet.multiplyBy (wetVolume);
    dry.multiplyBy (dryVolume);
    wet.add (dry);
}
} // namespace velmora

#pragma once

#include "kit/dsp/DelayLine.h"

#include <juce_dsp/juce_dsp.h>

namespace velmora
{
/**
    Mixes a wet signal with the dry signal it came from, delayed by the wet path's latency in
    whole samples: wet * p + dry * (1 - p), the proportion p ramped linearly over 0.05 s.

    It gives the same samples as JUCE's DryWetMixer with the linear rule at a whole-sample latency,
    at a fraction of the cost: JUCE's dry line interpolates every sample (Thiran), which at a whole
    latency only moves samples, while this one copies them.

    Its dry line is also the effect's pass-through (delayDrySamples): one history of the input
    serves both paths, so a switch between them continues the dry signal without a gap, and the
    line is the largest buffer an instance holds.

    Threads: prepare allocates and runs before processing; reset runs while processing is stopped;
    the rest runs on the audio thread and allocates nothing.
*/
class DryWetMixer
{
public:
    explicit DryWetMixer (int maximumWetLatencySamples);

    /** Sizes the dry line and the dry block for the spec's channels and largest block, clears the
        line and jumps the ramps to their targets. */
    void prepare (const juce::dsp::ProcessSpec& spec);

    /** Jumps the ramps to their targets. The mix then treats the dry samples from before the reset
        as silence, as a cleared line would give them; the line keeps them for the pass-through. */
    void reset() noexcept;

    /** The wet proportion, clamped to 0..1; the mix ramps to it from where it is. */
    void setWetMixProportion (float proportion) noexcept;

    /** The wet path's latency in samples, by which the dry samples are delayed. */
    void setWetLatency (int latencySamples) noexcept;

    /** Takes the block's dry samples (at most the prepared channels and block size) before the
        wet path runs. */
    void pushDrySamples (const juce::dsp::AudioBlock<const float>& drySamples) noexcept;

    /** Mixes the wet block, the same size as the dry block pushed last, with the delayed dry
        samples, in place. */
    void mixWetSamples (const juce::dsp::AudioBlock<float>& wetSamples) noexcept;

    /** The pass-through while the wet path does not run: delays the block (at most the prepared
        channels) in place by the wet latency through the dry line, without mixing. */
    void delayDrySamples (const juce::dsp::AudioBlock<float>& samples) noexcept;

private:
    void silenceSamplesFromBeforeReset (const juce::dsp::AudioBlock<float>& delayed) noexcept;
    void countSamplesSinceReset (int numSamples) noexcept;

    static constexpr double rampSeconds = 0.05;

    kit::DelayLine<float> dryLine;
    juce::AudioBuffer<float> dryBlock; // the delayed dry samples of the block; sized in prepare
    int dryChannels = 0, drySamples = 0;
    int samplesPushedSinceReset = 0; // through either path; counts up to the largest latency, then stays there
    juce::SmoothedValue<float> dryVolume { 0.0f }, wetVolume { 1.0f };
    double sampleRate = 44100.0;
};
} // namespace velmora

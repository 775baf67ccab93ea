#pragma once

#include "source/engine/PluginProcessor.h"
#include "support/ParameterValues.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

namespace kelvane::test
{

/** Uniform noise in -amplitude..amplitude, the same for the same seed. */
juce::AudioBuffer<float> makeNoise (int numChannels, int numSamples, float amplitude, juce::int64 seed);

/** A sine of the same phase on every channel. */
juce::AudioBuffer<float> makeSine (int numChannels, int numSamples, double frequencyHz, double sampleRate,
                                   float amplitude);

/** A sum of sines of the same amplitude and phase on every channel. */
juce::AudioBuffer<float> makeTones (int numChannels, int numSamples, double sampleRate,
                                    std::initializer_list<double> frequenciesHz, float amplitudeEach);

/** Counts the latency changes a processor reports to its host. */
struct LatencyReportCounter : juce::AudioProcessorListener
{
    void audioProcessorParameterChanged (juce::AudioProcessor*, int, float) override {}
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails& details) override
    {
        if (details.latencyChanged)
            ++latencyChanges;
    }

    int latencyChanges = 0;
};

/** The largest |a - b| over a channel's samples [start, start + numSamples). */
float maxDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int channel, int start,
                     int numSamples);

/** The largest |output[n] - input[n - delay]| over output samples [start, end), with silence
    before the input's start, over every channel. */
float maxErrorFromDelayedInput (const juce::AudioBuffer<float>& output, const juce::AudioBuffer<float>& input,
                                int delaySamples, int start, int end, float inputGain = 1.0f);

/** The RMS level of a channel's samples [start, start + numSamples), in dB. */
double rmsDecibels (const juce::AudioBuffer<float>& buffer, int channel, int start, int numSamples);

/**
    The effect's processor with a mono or stereo layout, prepared for a sample rate and block size,
    and a block loop that runs a whole signal through processBlock as a host would.
*/
class PreparedProcessor
{
public:
    explicit PreparedProcessor (double sampleRate = 48000.0, int blockSize = 512, int numChannels = 2);

    velmora::PluginParameterState& params() noexcept { return processor.getState().params; }

    /** The oversampling node's own reported latency. */
    int oversamplingLatency() const;

    /** Called before each block with the block's index and its (empty) MIDI buffer: the place to
        move parameters or add MIDI between blocks. */
    using BeforeBlock = std::function<void (int blockIndex, juce::MidiBuffer& midi)>;

    /** Runs the signal through processBlock in blocks of the prepared size (a shorter last block
        when the length is not a multiple) and returns the output. */
    juce::AudioBuffer<float> process (const juce::AudioBuffer<float>& input, const BeforeBlock& beforeBlock = {});

    /** Runs the given number of blocks of noise, to let ramps and fades settle. */
    void warmUp (int numBlocks);

    /** Every stage in use: a bell of +6 dB, Warmth at 12 dB with the automatic trim on, half wet. */
    void setEveryStageOn();

    const double sampleRate;
    const int blockSize;
    velmora::PluginProcessor processor;
};
} // namespace kelvane::test

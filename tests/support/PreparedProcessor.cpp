/*
 * Provides signal generators and comparisons, and wraps the effect's processor in a host-like
 * block loop. The PreparedProcessor constructor sets a mono or stereo layout and then prepares the
 * processor, so process, warmUp and setEveryStageOn need no further setup. process copies the
 * input and feeds it through processBlock in slices of the prepared block size, writing each
 * result back in place.
 */
#include "support/PreparedProcessor.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kelvane::test
{
juce::AudioBuffer<float> makeNoise (int numChannels, int numSamples, float amplitude, juce::int64 seed)
{
    // A fixed seed gives the same sequence, so the same call always yields the same noise.
    juce::Random random (seed);
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    for (int channel = 0; channel < numChannels; ++channel)
        for (int n = 0; n < numSamples; ++n)
            buffer.setSample (channel, n, amplitude * (2.0f * random.nextFloat() - 1.0f));
    return buffer;
}

juce::AudioBuffer<float> makeSine (int numChannels, int numSamples, double frequencyHz, double sampleRate,
                                   float amplitude)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    // For example 1000 Hz at 48000 Hz gives 2π/48 rad per sample, one cycle per 48 samples.
    const auto phaseStep = juce::MathConstants<double>::twoPi * frequencyHz / sampleRate;
    for (int n = 0; n < numSamples; ++n)
    {
        const auto sample = amplitude * (float) std::sin (phaseStep * (double) n);
        for (int channel = 0; channel < numChannels; ++channel)
            buffer.setSample (channel, n, sample);
    }
    return buffer;
}

juce::AudioBuffer<float> makeTones (int numChannels, int numSamples, double sampleRate,
                                    std::initializer_list<double> frequenciesHz, float amplitudeEach)
{
    juce::AudioBuffer<float> signal (numChannels, numSamples);
    // The new buffer is cleared so the sums start from silence; with no frequencies the result is
    // silence.
    signal.clear();
    for (const auto frequency : frequenciesHz)
    {
        const auto tone = makeSine (numChannels, numSamples, frequency, sampleRate, amplitudeEach);
        for (int channel = 0; channel < numChannels; ++channel)
            signal.addFrom (channel, 0, tone, channel, 0, numSamples);
    }
    return signal;
}

float maxDifference (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b, int channel, int start,
                     int numSamples)
{
    auto largest = 0.0f;
    for (int n = start; n < start + numSamples; ++n)
        largest = std::max (largest, std::abs (a.getSample (channel, n) - b.getSample (channel, n)));
    return largest;
}

float maxErrorFromDelayedInput (const juce::AudioBuffer<float>& output, const juce::AudioBuffer<float>& input,
                                int delaySamples, int start, int end, float inputGain)
{
    auto largest = 0.0f;
    for (int channel = 0; channel < output.getNumChannels(); ++channel)
        for (int n = start; n < end; ++n)
        {
            // Before the delay has passed, the expected sample is silence: delay 64 at n = 10
            // gives source -54 and an expected 0.
            const auto source = n - delaySamples;
            const auto expected = source >= 0 ? inputGain * input.getSample (channel, source) : 0.0f;
            largest = std::max (largest, std::abs (output.getSample (channel, n) - expected));
        }
    return largest;
}

double rmsDecibels (const juce::AudioBuffer<float>& buffer, int channel, int start, int numSamples)
{
    // A floor of -400 dB lets near-silence read far lower than JUCE's default floor of -100 dB.
    return juce::Decibels::gainToDecibels ((double) buffer.getRMSLevel (channel, start, numSamples), -400.0);
}

PreparedProcessor::PreparedProcessor (double rate, int maximumBlockSize, int numChannels)
    : sampleRate (rate)
    , blockSize (maximumBlockSize)
{
    // Any count other than 1 asks for stereo.
    const auto channelSet = numChannels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (channelSet);
    layout.outputBuses.add (channelSet);
    // A refused layout fails the test, but the processor is still prepared.
    if (! processor.setBusesLayout (layout))
        ADD_FAILURE() << "the processor refused " << numChannels << " channels";

    // Preparing after the layout is set lets the processor size itself for the chosen channels.
    processor.prepareToPlay (sampleRate, blockSize);
}

int PreparedProcessor::oversamplingLatency() const
{
    return processor.oversamplingNode->getProcessor()->getLatencySamples();
}

juce::AudioBuffer<float> PreparedProcessor::process (const juce::AudioBuffer<float>& input,
                                                     const BeforeBlock& beforeBlock)
{
    // The input stays untouched; its copy is overwritten block by block.
    juce::AudioBuffer<float> output (input);
    // Allocated once at full size, then shrunk for a short last block by setSize without
    // reallocating.
    juce::AudioBuffer<float> block (output.getNumChannels(), blockSize);
    juce::MidiBuffer midi;

    for (int start = 0, blockIndex = 0; start < output.getNumSamples(); start += blockSize, ++blockIndex)
    {
        // Each block starts with empty MIDI, so nothing carries over from an earlier block.
        midi.clear();
        if (beforeBlock)
            beforeBlock (blockIndex, midi);

        // For example 1200 samples in blocks of 512 gives blocks of 512, 512 and 176.
        const auto length = std::min (blockSize, output.getNumSamples() - start);
        block.setSize (output.getNumChannels(), length, false, false, true);
        for (int channel = 0; channel < output.getNumChannels(); ++channel)
            block.copyFrom (channel, 0, output, channel, start, length);

        processor.processBlock (block, midi);

        for (int channel = 0; channel < output.getNumChannels(); ++channel)
            output.copyFrom (channel, start, block, channel, 0, length);
    }
    return output;
}

void PreparedProcessor::warmUp (int numBlocks)
{
    // Noise at a quarter of full scale with a fixed seed; the output is discarded.
    process (makeNoise (processor.getTotalNumInputChannels(), numBlocks * blockSize, 0.25f, 7));
}

void PreparedProcessor::setEveryStageOn()
{
    // Only the first EQ band is set; the values are in each parameter's own units.
    auto& band = params().eqParams.eqParams[0];
    setPlainValue (*band.onOffParam, 1.0f);
    setPlainValue (*band.typeParam, 1.0f);
    setPlainValue (*band.freqParam, 1000.0f);
    setPlainValue (*band.gainParam, 6.0f);
    setPlainValue (*params().harmonicOnOff, 1.0f);
    setPlainValue (*params().saturationType, 1.0f);
    setPlainValue (*params().warmthSaturator, 12.0f);
    setPlainValue (*params().autoGainOnOff, 1.0f);
    setPlainValue (*params().dryWet, 0.5f);
}
} // namespace kelvane::test

#pragma once

#include <atomic>
#include <vector>

#include <juce_dsp/juce_dsp.h>

namespace kit
{
/**
    A delay line of whole samples, without interpolation, one line per channel.

    The maximum delay is fixed at construction; setDelay clamps to 0..maximum. Every channel
    keeps its own history, so channels are independent and a block may be processed channel by
    channel. A delay of 0 passes the input through.

    Threads: prepare allocates and runs before processing; process and reset run on the audio
    thread (or while it is stopped) and allocate nothing. setDelay may be called from any thread:
    the delay is atomic, and process reads it once per block.
*/
template <typename SampleType>
class DelayLine
{
public:
    explicit DelayLine (int maximumDelayInSamples)
        : maximumDelay (juce::jmax (0, maximumDelayInSamples))
    {
    }

    /** Allocates the history of every channel of the spec (its sample rate and block size do not
        matter to a whole-sample line) and clears it. */
    void prepare (const juce::dsp::ProcessSpec& spec)
    {
        numChannels = (int) spec.numChannels;
        history.assign ((size_t) numChannels * (size_t) getHistoryLength(), SampleType {});
        writePositions.assign ((size_t) numChannels, 0);
    }

    /** Sets the delay in samples, clamped to 0..maximum. */
    void setDelay (int newDelayInSamples) noexcept
    {
        delay.store (juce::jlimit (0, maximumDelay, newDelayInSamples), std::memory_order_relaxed);
    }

    int getDelay() const noexcept { return delay.load (std::memory_order_relaxed); }
    int getMaximumDelayInSamples() const noexcept { return maximumDelay; }

    /** Clears the history of every channel. */
    void reset() noexcept
    {
        std::fill (history.begin(), history.end(), SampleType {});
        std::fill (writePositions.begin(), writePositions.end(), 0);
    }

    /** Delays every channel of the block in place (channels beyond the prepared ones are left
        as they are). */
    void process (const juce::dsp::AudioBlock<SampleType>& block) noexcept
    {
        jassert ((int) block.getNumChannels() <= numChannels);
        const auto channelsToProcess = juce::jmin ((int) block.getNumChannels(), numChannels);
        const auto currentDelay = getDelay();

        for (int channel = 0; channel < channelsToProcess; ++channel)
            processChannel (block.getChannelPointer ((size_t) channel), (int) block.getNumSamples(), channel,
                            currentDelay);
    }

private:
    int getHistoryLength() const noexcept { return maximumDelay + 1; }

    void processChannel (SampleType* samples, int numSamples, int channel, int delayInSamples) noexcept
    {
        const auto length = getHistoryLength();
        auto* line = history.data() + (size_t) channel * (size_t) length;
        auto writePosition = writePositions[(size_t) channel];
        auto readPosition = writePosition - delayInSamples;
        if (readPosition < 0)
            readPosition += length;

        for (int n = 0; n < numSamples; ++n)
        {
            line[writePosition] = samples[n];
            samples[n] = line[readPosition];
            writePosition = writePosition + 1 == length ? 0 : writePosition + 1;
            readPosition = readPosition + 1 == length ? 0 : readPosition + 1;
        }

        writePositions[(size_t) channel] = writePosition;
    }

    const int maximumDelay;
    std::atomic<int> delay { 0 }; // written by any thread, read by the audio thread
    int numChannels = 0;
    std::vector<SampleType> history; // numChannels lines of maximumDelay + 1 samples
    std::vector<int> writePositions;
};
} // namespace kit

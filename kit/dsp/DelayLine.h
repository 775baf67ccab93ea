#pragma once

#include <algorithm>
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

    /** Allocates the history of every channel of the spec and clears it. The history holds the
        maximum delay and one block of the spec's largest size (its sample rate does not matter
        to a whole-sample line), so that such a block is copied in and out in one go. */
    void prepare (const juce::dsp::ProcessSpec& spec)
    {
        numChannels = (int) spec.numChannels;
        historyLength = maximumDelay + juce::jmax (1, (int) spec.maximumBlockSize);
        history.assign ((size_t) numChannels * (size_t) historyLength, SampleType {});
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
    /** Each chunk's input goes into the history, and then the delayed samples come back out of it.
        That gives what writing and reading sample by sample gives as long as a chunk's writes
        cannot reach the older samples it reads: at most historyLength - delay samples at a time,
        a whole block of the prepared size. */
    void processChannel (SampleType* samples, int numSamples, int channel, int delayInSamples) noexcept
    {
        auto* line = history.data() + (size_t) channel * (size_t) historyLength;
        auto& writePosition = writePositions[(size_t) channel];
        const auto largestChunk = historyLength - delayInSamples;

        for (int start = 0; start < numSamples;)
        {
            const auto chunk = juce::jmin (numSamples - start, largestChunk);
            copyIntoHistory (line, writePosition, samples + start, chunk);
            auto readPosition = writePosition - delayInSamples;
            if (readPosition < 0)
                readPosition += historyLength;
            copyOutOfHistory (line, readPosition, samples + start, chunk);
            writePosition = (writePosition + chunk) % historyLength;
            start += chunk;
        }
    }

    void copyIntoHistory (SampleType* line, int position, const SampleType* source, int numSamples) const noexcept
    {
        const auto untilTheEnd = juce::jmin (numSamples, historyLength - position);
        std::copy_n (source, untilTheEnd, line + position);
        std::copy_n (source + untilTheEnd, numSamples - untilTheEnd, line);
    }

    void copyOutOfHistory (const SampleType* line, int position, SampleType* destination, int numSamples) const noexcept
    {
        const auto untilTheEnd = juce::jmin (numSamples, historyLength - position);
        std::copy_n (line + position, untilTheEnd, destination);
        std::copy_n (line, numSamples - untilTheEnd, destination + untilTheEnd);
    }

    const int maximumDelay;
    std::atomic<int> delay { 0 }; // written by any thread, read by the audio thread
    int numChannels = 0;
    int historyLength = 1;
    std::vector<SampleType> history; // numChannels lines of historyLength samples
    std::vector<int> writePositions;
};
} // namespace kit

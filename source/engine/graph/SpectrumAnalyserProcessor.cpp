/*
 * Hands each block to the analysis task and leaves the buffer unchanged. prepareToPlay gives the
 * task the rate, the largest block size and the input channel count before any block is pushed.
 */
#include "source/engine/graph/SpectrumAnalyserProcessor.h"

namespace velmora
{
SpectrumAnalyserProcessor::SpectrumAnalyserProcessor() = default;

void SpectrumAnalyserProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    setRateAndBufferSizeDetails (sampleRate, maximumBlockSize);
    task.prepare (sampleRate, maximumBlockSize, getTotalNumInputChannels());
}

void SpectrumAnalyserProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    task.pushSamples (buffer);
}

void SpectrumAnalyserProcessor::reset()
{
    task.resetTask();
}
} // namespace velmora

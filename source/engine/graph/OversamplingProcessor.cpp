/*
 * Runs the saturation and then the harmonic trim on a copy of each block at twice the sample rate.
 * The stages process that copy in place, and the result is down-sampled back into the host buffer.
 * prepareToPlay must come first: it sizes the oversampler for the largest block and prepares both
 * stages at the doubled rate and length.
 */
#include "source/engine/graph/OversamplingProcessor.h"

namespace velmora
{
namespace
{
    constexpr size_t numChannels = 2;
    constexpr size_t factorExponent = 1; // one 2x stage
} // namespace

OversamplingProcessor::OversamplingProcessor (PluginState& state)
    : oversampling (numChannels, factorExponent, juce::dsp::Oversampling<float>::filterHalfBandFIREquiripple,
                    true, // maximum quality
                    true) // integer latency
    , saturation (state)
    , harmonicTrim (state)
{
    // The filters are designed already, so hosts can hear of the latency before preparing.
    setLatencySamples ((int) oversampling.getLatencyInSamples());
}

void OversamplingProcessor::prepareToPlay (double sampleRate, int maximumBlockSize)
{
    setRateAndBufferSizeDetails (sampleRate, maximumBlockSize);
    oversampling.initProcessing ((size_t) maximumBlockSize);

    const auto factor = oversampling.getOversamplingFactor();
    // At 48000 Hz and 512 samples, the stages are prepared for 96000 Hz and up to 1024 samples per
    // block.
    const juce::dsp::ProcessSpec oversampledSpec { sampleRate * (double) factor,
                                                   (juce::uint32) ((size_t) maximumBlockSize * factor),
                                                   (juce::uint32) getTotalNumInputChannels() };
    saturation.prepare (oversampledSpec);
    harmonicTrim.prepare (oversampledSpec);

    // Reported again once processing is initialised, so the host sees the current latency.
    setLatencySamples ((int) oversampling.getLatencyInSamples());
}

void OversamplingProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    juce::dsp::AudioBlock<float> block (buffer);
    // The returned block views the oversampler's own buffer, twice as long as the host block, so
    // the stages never touch the host buffer directly.
    auto oversampled = oversampling.processSamplesUp (block);

    const juce::dsp::ProcessContextReplacing<float> context (oversampled);
    saturation.process (context);
    harmonicTrim.process (context);

    // Writes the filtered, decimated result into block, which wraps buffer, so buffer holds the
    // output.
    oversampling.processSamplesDown (block);
}

void OversamplingProcessor::reset()
{
    saturation.reset();
    oversampling.reset();
    harmonicTrim.reset();
}
} // namespace velmora

#pragma once

#include "source/engine/dsp/DryWetMixer.h"
#include "source/engine/graph/IProcessorBase.h"

namespace velmora
{
/**
    The graph's dry/wet mixer. The processor sets the wet proportion and the wet latency and pushes
    the block's dry samples before the graph runs; this node then mixes the graph's wet signal
    with those dry samples, delayed by the wet latency. While the effect does not process, the
    processor passes its blocks through the mixer's dry line alone.
*/
class DryWetMixerProcessor : public IProcessorBase
{
public:
    /** The longest wet latency the dry path can follow, in samples; the pass-through, which
        shares the dry line, follows the same, so bypassed and processed audio always line up. */
    static constexpr int maximumWetLatencySamples = 50000;

    DryWetMixerProcessor();

    const juce::String getName() const override { return "DryWetMixer"; }
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override;
    void reset() override;

    /** Driven by the processor on the audio thread (wet proportion, wet latency, dry samples). */
    DryWetMixer mixer { maximumWetLatencySamples };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DryWetMixerProcessor)
};
} // namespace velmora

#pragma once

#include "source/engine/dsp/HarmonicTrim.h"
#include "source/engine/dsp/Saturation.h"
#include "source/engine/graph/IProcessorBase.h"
#include "source/engine/state/PluginState.h"

#include <juce_dsp/juce_dsp.h>

namespace velmora
{
/**
    Runs the saturation and then the automatic trim at twice the sample rate: up-samples each
    block by two, shapes and trims it, and down-samples it back. Its reported latency is the
    oversampling filters' latency, a whole number of samples.
*/
class OversamplingProcessor : public IProcessorBase
{
public:
    explicit OversamplingProcessor (PluginState& pluginState);

    const juce::String getName() const override { return "Oversampling"; }
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override;
    void reset() override;

private:
    juce::dsp::Oversampling<float> oversampling;
    Saturation saturation;
    HarmonicTrim harmonicTrim;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OversamplingProcessor)
};
} // namespace velmora

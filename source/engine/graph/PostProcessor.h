#pragma once

#include "source/engine/graph/IProcessorBase.h"
#include "source/engine/state/PluginState.h"

#include <juce_dsp/juce_dsp.h>

namespace velmora
{
/** The graph's output gain stage: follows `output_gain` with a 0.05 s linear ramp. */
class PostProcessor : public IProcessorBase
{
public:
    explicit PostProcessor (PluginState& pluginState);

    const juce::String getName() const override { return "PostProcessor"; }
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override;
    void reset() override;

private:
    PluginState& pluginState;
    // Linear gain, from silence until the first block sets it; audio thread after preparation.
    juce::SmoothedValue<float> gain;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PostProcessor)
};
} // namespace velmora

#pragma once

#include "source/engine/dsp/Eq.h"
#include "source/engine/graph/IProcessorBase.h"

namespace velmora
{
/** The graph's pre-emphasis equaliser node: the band as set, before the saturation. */
class EqualizerProcessor : public IProcessorBase
{
public:
    explicit EqualizerProcessor (PluginState& pluginState);

    const juce::String getName() const override { return name; }
    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) override;
    void reset() override;

protected:
    /** For the inverse node, which differs only in its band's mode and its name. */
    EqualizerProcessor (PluginState& pluginState, std::uint8_t eqMode, const char* nodeName);

private:
    const char* const name;
    Eq eq;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EqualizerProcessor)
};
} // namespace velmora

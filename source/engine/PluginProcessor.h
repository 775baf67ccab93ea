#pragma once

#include "kit/plugin/PluginBase.h"
#include "source/engine/PluginState.h"

namespace velmora
{
/**
    The effect's audio processor: owns the plug-in state with the sixteen parameters and the
    non-parameter values, and answers the host's questions about the effect.
*/
class PluginProcessor : public kit::PluginBase<PluginState>
{
public:
    PluginProcessor();
    ~PluginProcessor() override;

    void prepareToPlay (double sampleRate, int maximumBlockSize) override;
    void releaseResources() override;

    /** None: the host's bypass switch is the wrapper's own. The band's on/off parameter keeps
        its meaning (1 = processing) and is not the host's bypass. */
    juce::AudioProcessorParameter* getBypassParameter() const override { return nullptr; }

    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override { return true; }

    void processAudioBlock (juce::AudioBuffer<float>& buffer) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginProcessor)
};
} // namespace velmora

#pragma once

#include "source/editor/controls/SliderParameterComponent.h"
#include "source/editor/lnf/KnobLNF.h"
#include "source/editor/lnf/KnobLabelLNF.h"
#include "source/engine/state/PluginState.h"

namespace velmora
{
/** The mix panel: knobs for the dry/wet mix and the output gain. Message thread. */
class ParamMixComponent : public juce::Component
{
public:
    explicit ParamMixComponent (PluginState& pluginState);
    ~ParamMixComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    // Declared before the children that use them, so they outlive them.
    lnf::KnobLabelLNF knobLabelLNF;
    lnf::KnobLNF knobLNF;

public:
    juce::Label dryWetLabel;
    SliderParameterComponent dryWetKnob;
    juce::Label outputGainLabel;
    SliderParameterComponent outputGainKnob;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParamMixComponent)
};
} // namespace velmora

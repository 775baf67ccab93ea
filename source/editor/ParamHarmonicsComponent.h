#pragma once

#include "source/editor/AutoGainPeakRMSComponent.h"
#include "source/editor/AutoGainSmoothingComponent.h"
#include "source/editor/HarmonicComponent.h"
#include "source/editor/controls/BooleanParameterComponent.h"
#include "source/editor/lnf/AutomaticGainBtnLNF.h"
#include "source/editor/lnf/KnobLabel2LinesLNF.h"

namespace velmora
{
/**
    The saturation panel: the characters' knobs with their power buttons, and the automatic gain's
    switch under its label.

    The saturation switch, the Sustain/Transient choice and the smoothing choice are made and
    bound to their parameters but never put on screen: the editor controller listens to them and
    enables the panel's children by their states. Message thread.
*/
class ParamHarmonicsComponent : public juce::Component
{
public:
    explicit ParamHarmonicsComponent (PluginState& pluginState);
    ~ParamHarmonicsComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    // Declared before the children that use them, so they outlive them.
    lnf::KnobLabel2LinesLNF knobLabel2LinesLNF;
    lnf::AutomaticGainBtnLNF automaticGainBtnLNF;

public:
    BooleanParameterComponent<juce::TextButton> harmonicsPower;
    HarmonicComponent harmonics;
    juce::Label autoGainLabel;
    AutoGainPeakRMSComponent autoGainTypeSelector;
    BooleanParameterComponent<juce::TextButton> autoGainPower;
    AutoGainSmoothingComponent smoothingSelector;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParamHarmonicsComponent)
};
} // namespace velmora

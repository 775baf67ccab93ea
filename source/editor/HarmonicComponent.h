#pragma once

#include "source/editor/controls/RadioButton.h"
#include "source/editor/controls/SliderParameterComponent.h"
#include "source/editor/lnf/KnobGradCrunchLNF.h"
#include "source/editor/lnf/KnobGradGritLNF.h"
#include "source/editor/lnf/KnobGradWarmthLNF.h"
#include "source/editor/lnf/KnobLabelLNF.h"
#include "source/editor/lnf/PowerBtnsLNF.h"
#include "source/engine/state/PluginState.h"

namespace velmora
{
/**
    The saturation characters' drive knobs, Crunch, Warmth and Grit, each with a power button in
    its value box's left end. Lighting a button switches the saturation on with its character;
    switching the lit one off switches the saturation off. The buttons show the saturation type
    alone, whoever changes it. Message thread.
*/
class HarmonicComponent : public juce::Component
{
public:
    explicit HarmonicComponent (PluginState& pluginState);
    ~HarmonicComponent() override;

    void resized() override;

private:
    void onPowerButtonClicked (juce::Button& button);
    void updatePowerButtons();
    int saturationTypeOf (const juce::Button& powerButton) const;

    PluginState& pluginState;

    // Declared before the children that use them, so they outlive them.
    lnf::KnobLabelLNF knobLabelLNF;
    lnf::KnobGradCrunchLNF crunchKnobLNF;
    lnf::KnobGradWarmthLNF warmthKnobLNF;
    lnf::KnobGradGritLNF gritKnobLNF;
    lnf::PowerBtnsLNF powerBtnsLNF;

public:
    // In column order, left to right; each power button is a child of its knob.
    juce::Label crunchLabel;
    SliderParameterComponent crunchKnob;
    RadioButton crunchPower;
    juce::Label warmthLabel;
    SliderParameterComponent warmthKnob;
    RadioButton warmthPower;
    juce::Label gritLabel;
    SliderParameterComponent gritKnob;
    RadioButton gritPower;

private:
    kit::ScopedConnection saturationTypeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (HarmonicComponent)
};
} // namespace velmora

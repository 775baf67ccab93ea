#pragma once

#include "source/editor/controls/SliderParameterComponent.h"
#include "source/editor/lnf/FilterTypeBtnsLNF.h"
#include "source/editor/lnf/KnobLNF.h"
#include "source/editor/lnf/KnobLabelLNF.h"
#include "source/engine/state/PluginState.h"

namespace velmora
{
/**
    The equaliser band's panel: three stacked buttons choosing the band type (low shelf, bell,
    high shelf) and knobs for the band's frequency, Q and gain. The buttons follow the band type
    whoever changes it; a click writes it as one gesture. Message thread.
*/
class ParamFocusComponent : public juce::Component
{
public:
    explicit ParamFocusComponent (PluginState& pluginState);
    ~ParamFocusComponent() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void setFilterTypeFromButtons();
    void updateFilterTypeButtons();
    std::vector<juce::Button*> filterTypeButtons();

    PluginState& pluginState;

    // Declared before the children that use them, so they outlive them.
    lnf::KnobLabelLNF knobLabelLNF;
    lnf::KnobLNF knobLNF;
    lnf::FilterTypeBtnsLNF filterTypeBtnsLNF;

public:
    // Reached by the tests; the look tells the buttons apart by their ids "top", "middle", "bottom".
    juce::ToggleButton lowShelfButton, bellButton, highShelfButton;
    juce::Label freqLabel;
    std::unique_ptr<SliderParameterComponent> freqKnob;
    juce::Label qLabel;
    std::unique_ptr<SliderParameterComponent> qKnob;
    juce::Label gainLabel;
    std::unique_ptr<SliderParameterComponent> gainKnob;

private:
    kit::ScopedConnection filterTypeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParamFocusComponent)
};
} // namespace velmora

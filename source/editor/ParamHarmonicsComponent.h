#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace velmora
{
/**
    The saturation panel's place in the window's panel row. It already holds, hidden, the
    switches and selectors whose states the editor controller's enable rules read and set; the
    panel's own controls (knobs, looks, attachments) join it later.
*/
class ParamHarmonicsComponent : public juce::Component
{
public:
    ParamHarmonicsComponent();

    /** An on/off switch of the panel. */
    struct PowerSwitch
    {
        juce::ToggleButton button;
    };

    /** The automatic gain's Sustain/Transient choice. */
    struct AutoGainTypeSelector : juce::Component
    {
        AutoGainTypeSelector();

        juce::ToggleButton sustainButton;
        juce::ToggleButton transientButton;
    };

    PowerSwitch harmonicsPower;
    PowerSwitch autoGainPower;
    juce::Label autoGainLabel;
    AutoGainTypeSelector autoGainTypeSelector;
    juce::Component smoothingSelector;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ParamHarmonicsComponent)
};
} // namespace velmora

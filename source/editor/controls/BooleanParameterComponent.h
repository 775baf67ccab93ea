#pragma once

#include "kit/gui/ButtonAttachment.h"

namespace velmora
{
/**
    A toggleable button bound to one on/off parameter; its text is the parameter's name and its
    component id the parameter's id. A click reaches the host as one gesture; a change of the
    parameter toggles the button and calls its click listeners, which the editor controller relies
    on (see kit::ButtonAttachment). Message thread; the parameter and the listeners outlive it.
*/
template <typename ButtonType>
class BooleanParameterComponent : public juce::Component
{
public:
    BooleanParameterComponent (juce::RangedAudioParameter& parameter, kit::ParameterListeners& listeners)
        : attachment (parameter, listeners, button)
    {
        setComponentID (parameter.getParameterID());
        button.setClickingTogglesState (true);
        addAndMakeVisible (button);
    }

    void resized() override { button.setBounds (getLocalBounds()); }

    ButtonType button { juce::String() };

private:
    kit::ButtonAttachment attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BooleanParameterComponent)
};
} // namespace velmora

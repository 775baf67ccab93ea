#pragma once

#include "kit/gui/SliderAttachment.h"

namespace velmora
{
/**
    A knob bound to one float parameter: rotary, dragged vertically, with an editable 21-pixel
    value box below. Its component id is the parameter's id; the mouse wheel leaves the parameter
    alone. Every change a person makes reaches the host as a gesture (see kit::SliderAttachment).
    Message thread; the parameter and the listeners outlive it.
*/
class SliderParameterComponent : public juce::Component
{
public:
    SliderParameterComponent (juce::RangedAudioParameter& parameter, kit::ParameterListeners& listeners);

    void resized() override;

    juce::Slider slider { juce::Slider::RotaryVerticalDrag, juce::Slider::TextBoxBelow };

private:
    kit::SliderAttachment attachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SliderParameterComponent)
};
} // namespace velmora

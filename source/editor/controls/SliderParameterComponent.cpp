#include "source/editor/controls/SliderParameterComponent.h"

namespace velmora
{
SliderParameterComponent::SliderParameterComponent (juce::RangedAudioParameter& parameter,
                                                    kit::ParameterListeners& listeners)
    : attachment (parameter, listeners, slider)
{
    setComponentID (parameter.getParameterID());
    slider.setScrollWheelEnabled (false);
    // The knob looks lay the value box out from this height and the slider's own width.
    constexpr int valueBoxHeight = 21;
    slider.setTextBoxStyle (juce::Slider::TextBoxBelow, false, slider.getTextBoxWidth(), valueBoxHeight);
    addAndMakeVisible (slider);
}

void SliderParameterComponent::resized()
{
    slider.setBounds (getLocalBounds());
}
} // namespace velmora

#pragma once

#include "kit/state/ParameterListeners.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace kit
{
/**
    Keeps a slider and a parameter in step both ways.

    The slider takes the parameter's range, its texts and its default (a double click returns
    to it). Every change a person makes reaches the host as one complete gesture: a drag is one
    gesture from press to release; a typed value, a double-click reset, a key press or a wheel
    step outside a drag is begin, value and end. A change from the host moves the slider and
    sends nothing back. Message thread; the slider and the listeners outlive the attachment.
*/
class SliderAttachment : private juce::Slider::Listener
{
public:
    SliderAttachment (juce::RangedAudioParameter& parameter, ParameterListeners& listeners, juce::Slider& slider);
    ~SliderAttachment() override;

private:
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;

    void configureSlider();
    void showParameterValue();

    juce::RangedAudioParameter& parameter;
    juce::Slider& slider;
    ScopedConnection parameterConnection;
    bool isDragging = false;
    bool isShowingParameterValue = false;

    JUCE_DECLARE_NON_COPYABLE (SliderAttachment)
};
} // namespace kit

#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace velmora
{
/**
    The automatic gain's smoothing choice (Fast, Medium, Low) under a "Smoothing" label. It shows
    the value found when it is made and then what its buttons are clicked to; a click writes the
    choice as one gesture. Message thread.
*/
class AutoGainSmoothingComponent : public juce::Component
{
public:
    explicit AutoGainSmoothingComponent (juce::RangedAudioParameter& smoothingParameter);

    void resized() override;

    juce::Label label;
    juce::ToggleButton fastButton, mediumButton, lowButton;

private:
    void onSmoothingButtonClicked();

    juce::RangedAudioParameter& parameter;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AutoGainSmoothingComponent)
};
} // namespace velmora

#pragma once

#include "kit/state/ParameterListeners.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace kit
{
/**
    Keeps a toggle button and an on/off parameter in step both ways.

    The button's text becomes the parameter's name and its toggle state the parameter's state
    (on while the value is at least 0.5). A click reaches the host as one complete gesture
    (begin, value, end). A change from the host sets the toggle state with a synchronous click
    notification, so the button's other listeners follow the parameter whatever changed it, and
    sends nothing back. Message thread; the button and the listeners outlive the attachment.
*/
class ButtonAttachment : private juce::Button::Listener
{
public:
    ButtonAttachment (juce::RangedAudioParameter& parameter, ParameterListeners& listeners, juce::Button& button);
    ~ButtonAttachment() override;

private:
    void buttonClicked (juce::Button*) override;
    void showParameterState();

    juce::RangedAudioParameter& parameter;
    juce::Button& button;
    ScopedConnection parameterConnection;
    bool isShowingParameterState = false;

    JUCE_DECLARE_NON_COPYABLE (ButtonAttachment)
};
} // namespace kit

/*
 * Keeps a toggle button and a parameter in step: a click becomes a gesture on the parameter, and a
 * parameter change redraws the button through showParameterState.
 */
#include "kit/gui/ButtonAttachment.h"

#include "kit/gui/ParameterGesture.h"

namespace kit
{
ButtonAttachment::ButtonAttachment (juce::RangedAudioParameter& parameterToUse, ParameterListeners& listeners,
                                    juce::Button& buttonToUse)
    : parameter (parameterToUse)
    , button (buttonToUse)
{
    button.setButtonText (parameter.getName (1024));
    showParameterState();
    button.addListener (this);
    parameterConnection = listeners.addParameterListener (parameter, ParameterListenerThread::MessageThread,
                                                          [this] { showParameterState(); });
}

ButtonAttachment::~ButtonAttachment()
{
    button.removeListener (this);
}

void ButtonAttachment::showParameterState()
{
    // The flag stays set during the synchronous click notification below, so buttonClicked ignores
    // the click it causes and sends nothing back to the host.
    const juce::ScopedValueSetter<bool> showing (isShowingParameterState, true);
    button.setToggleState (parameter.getValue() >= 0.5f, juce::sendNotificationSync);
}

void ButtonAttachment::buttonClicked (juce::Button*)
{
    if (isShowingParameterState)
        return;

    const auto newValue = button.getToggleState() ? 1.0f : 0.0f;
    // A click that leaves the value unchanged starts no gesture.
    if (newValue != parameter.getValue())
        setParameterAsGesture (parameter, newValue);
}
} // namespace kit

/*
 * Shows the automatic gain's type choice as two toggling radio buttons, Sustain above Transient,
 * labelled from PluginParameterState::autoGainTypeChoices. A click goes through
 * onTypeButtonClicked, which hands both buttons and the parameter to ChoiceButtons::write. Changes
 * to the parameter come back through a message-thread listener to updateTypeButtons, which sets
 * the buttons from the parameter with ChoiceButtons::show.
 */
#include "source/editor/AutoGainPeakRMSComponent.h"

#include "source/editor/controls/ChoiceButtons.h"

namespace velmora
{
AutoGainPeakRMSComponent::AutoGainPeakRMSComponent (PluginState& state)
    : pluginState (state)
{
    constexpr int autoGainTypeRadioGroup = 2002;
    const auto& names = PluginParameterState::autoGainTypeChoices;

    // Each button is paired with its choice index and the edge it shares with the other button, so
    // sustain (index 0) joins on its bottom and transient (index 1) on its top, as resized stacks
    // them.
    for (auto [button, index, edge] : { std::tuple { &sustainButton, 0, juce::Button::ConnectedOnBottom },
                                        std::tuple { &transientButton, 1, juce::Button::ConnectedOnTop } })
    {
        button->setButtonText (names[index]);
        button->setRadioGroupId (autoGainTypeRadioGroup);
        button->setConnectedEdges (edge);
        // Toggling on click lets a click turn a button on, and the shared radio group turns the
        // other one off.
        button->setClickingTogglesState (true);
        button->onClick = [this] { onTypeButtonClicked(); };
        button->setColour (juce::TextButton::buttonOnColourId, juce::Colour (0xff008000));
        button->setColour (juce::TextButton::buttonColourId, juce::Colour (0xff555555));
        button->setColour (juce::TextButton::textColourOnId, juce::Colours::white);
        button->setColour (juce::TextButton::textColourOffId, juce::Colours::white.darker (0.4f));
        addAndMakeVisible (button);
    }

    // The listener runs on the message thread, so it can touch the buttons directly. The
    // connection is kept in a member of this component.
    autoGainTypeConnection = pluginState.getParameterListeners().addParameterListener (
        *pluginState.params.autoGainType, kit::ParameterListenerThread::MessageThread, [this] { updateTypeButtons(); });
    // The buttons show the current value at once instead of waiting for the parameter to change.
    updateTypeButtons();
}

void AutoGainPeakRMSComponent::onTypeButtonClicked()
{
    ChoiceButtons::write ({ &sustainButton, &transientButton }, *pluginState.params.autoGainType);
}

void AutoGainPeakRMSComponent::updateTypeButtons()
{
    // Notifying: the other button goes off and the clicks run, writing nothing new.
    ChoiceButtons::show ({ &sustainButton, &transientButton }, *pluginState.params.autoGainType,
                         juce::sendNotificationSync);
}

void AutoGainPeakRMSComponent::resized()
{
    // A 10-pixel top gap, with the rest split between the buttons. For a height of 51: top is 10
    // and rest is 41, so half is 20. Sustain sits at y 10 with height 20, and transient at y 30
    // with height 21.
    const auto top = juce::jmin (getHeight(), 10);
    const auto rest = juce::jmax (0, getHeight() - top);
    const auto half = rest / 2;
    const auto width = juce::jmax (0, getWidth() - 30);
    sustainButton.setBounds (15, top, width, half);
    transientButton.setBounds (15, top + half, width, rest - half);
}
} // namespace velmora

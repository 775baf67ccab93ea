/*
 * Shows the smoothing choice as a label above three radio-grouped toggle buttons, labelled in
 * order from PluginParameterState::autoGainSmoothingChoices. A click writes the parameter through
 * ChoiceButtons::write. There is no parameter listener; the value is shown only once, in the
 * constructor.
 */
#include "source/editor/AutoGainSmoothingComponent.h"

#include "source/editor/controls/ChoiceButtons.h"
#include "source/engine/state/PluginParameterState.h"

namespace velmora
{
AutoGainSmoothingComponent::AutoGainSmoothingComponent (juce::RangedAudioParameter& smoothingParameter)
    : parameter (smoothingParameter)
{
    constexpr int smoothingRadioGroup = 2001;
    label.setText ("Smoothing", juce::dontSendNotification);
    addAndMakeVisible (label);

    const auto& names = PluginParameterState::autoGainSmoothingChoices;
    // The button order must match the choice order: fast takes index 0, medium 1 and low 2.
    int index = 0;
    for (auto* button : { &fastButton, &mediumButton, &lowButton })
    {
        button->setButtonText (names[index++]);
        button->setRadioGroupId (smoothingRadioGroup);
        addAndMakeVisible (button);
        button->onClick = [this] { onSmoothingButtonClicked(); };
    }

    // This runs after every onClick is set, so the synchronous notification reaches the click
    // handlers.
    ChoiceButtons::show ({ &fastButton, &mediumButton, &lowButton }, parameter, juce::sendNotificationSync);
}

void AutoGainSmoothingComponent::onSmoothingButtonClicked()
{
    ChoiceButtons::write ({ &fastButton, &mediumButton, &lowButton }, parameter);
}

void AutoGainSmoothingComponent::resized()
{
    constexpr int rowHeight = 40;
    auto area = getLocalBounds();
    // Rows of 40 pixels are taken from the top, and each is cut to whatever height remains. For a
    // height of 100: the label and fast get 40, medium gets 20 and low gets 0.
    for (auto* row : std::initializer_list<juce::Component*> { &label, &fastButton, &mediumButton, &lowButton })
        row->setBounds (area.removeFromTop (juce::jmin (rowHeight, area.getHeight())));
}
} // namespace velmora
